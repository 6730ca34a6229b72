// The date every screen reads as today (the daily rewards, the login cycle, the title's notice).
#pragma once
#include <string>

// --today YYYYMMDD (development and QA): the date every screen reads as today; "" for the clock.
// A setting of the run, not state: no reset clears it.
extern std::string todayOverride;

// Today as YYYYMMDD: todayOverride when it is eight digits, else the local clock's date.
std::string todayDate();
