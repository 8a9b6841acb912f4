#pragma once

#include "test_data.h"

#include "schedule/calendar.h"
#include "store/database.h"

namespace vd::test {

// A test that rings a bell on today's real date would find the day silent on a national holiday (1 January,
// 23 April, ...): the calendar's tables are made as the program makes them, with every fixed holiday switched
// off, so today rings whatever the date. Only for tests whose program links the calendar.
inline bool everyDayRings(TestDataFolder& data)
{
    {
        Database db;
        if (!db.open(data.folder().database()) || !Calendar::ensureTables(db))
            return false;
    }
    return data.exec(QStringLiteral("UPDATE RESMI_TATIL SET AKTIF = 0"));
}

} // namespace vd::test
