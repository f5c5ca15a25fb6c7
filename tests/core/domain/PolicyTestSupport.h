#pragma once

#include "data/AppDatabase.h"
#include "data/SettingsRepository.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <unicode/timezone.h>

namespace quillvane::testing_support {

// The process's time zone, for the C library and for ICU's calendars.
inline void pinTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
}

// A fresh in-memory vault database and its settings.
struct SettingsFixture
{
    AppDatabase database = AppDatabase::inMemory();
    SettingsRepository settings{database.dbQueue()};

    // Makes every write of `key` fail, the way a full disk would.
    void failWritesOf(const std::string& key)
    {
        database.dbQueue()->write([&](Connection& db) {
            db.execute("CREATE TRIGGER fail_write BEFORE INSERT ON settings WHEN NEW.key = '" + key
                       + "' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        });
    }
    // Makes every read fail.
    void dropSettingsTable()
    {
        database.dbQueue()->write([](Connection& db) { db.execute("DROP TABLE settings"); });
    }
};

} // namespace quillvane::testing_support
