#pragma once

#include "platform/SystemClipboard.h"

#include <cstdint>
#include <string>

namespace quillvane::testing {

// A clipboard in memory, shared with pretend other applications: the test
// reads what is on it and copies something of its own with foreignCopy().
class FakeSystemClipboard final : public SystemClipboard
{
public:
    void writeSecret(SecretBytes text) override
    {
        content = text.string();
        markedSecret = true;
        m_holdsOurWrite = true;
        ++m_changeCount;
    }

    void clear() override
    {
        content.clear();
        markedSecret = false;
        m_holdsOurWrite = false;
        ++m_changeCount;
    }

    void writePlainText(const QString& text) override { foreignCopy(text.toStdString()); }
    QString plainText() const override { return QString::fromStdString(content); }
    std::uint64_t changeCount() const override { return m_changeCount; }
    bool holdsLastWrite() const override { return m_holdsOurWrite; }

    // Another application copies `text`.
    void foreignCopy(const std::string& text)
    {
        content = text;
        markedSecret = false;
        m_holdsOurWrite = false;
        ++m_changeCount;
    }

    std::string content;
    bool markedSecret = false;

private:
    std::uint64_t m_changeCount = 0;
    bool m_holdsOurWrite = false;
};

} // namespace quillvane::testing
