#pragma once

#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

// For test programs that play real sound. Once every test has run and its windows and players are gone,
// the program ends without running the process's static destructors: libpulse's main loop, torn down there
// by Qt Multimedia's device watcher, sometimes asserts and aborts at that point, after all tests passed.
#define VD_SOUND_TEST_MAIN(TestObject, AppClass)                                                                       \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        int rc = 0;                                                                                                    \
        {                                                                                                              \
            AppClass app(argc, argv);                                                                                  \
            AppClass::setAttribute(Qt::AA_Use96Dpi, true);                                                             \
            TestObject tc;                                                                                             \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            rc = QTest::qExec(&tc, argc, argv);                                                                        \
            std::fflush(stdout);                                                                                       \
            std::fflush(stderr);                                                                                       \
        }                                                                                                              \
        std::_Exit(rc);                                                                                                \
    }
