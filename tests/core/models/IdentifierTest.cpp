#include "models/Identifier.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(Identifier, IsAnUpperCaseVersion4Uuid)
{
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = quillvane::newIdentifier();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        EXPECT_TRUE(seen.insert(id).second);
    }
}
