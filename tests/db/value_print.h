// How a failed expectation prints a value: its tag and its text.
#pragma once

#include "platform/db/db.h"
#include "platform/win/codepage.h"

#include <ostream>

inline void PrintTo(const Am_Value& v, std::ostream* os)
{
    *os << "tag " << int(v.type()) << " '" << win::Cp1251ToUtf8(v.AsString()) << "'";
}
