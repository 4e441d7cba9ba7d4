// One converter loaded with the program's shipped conversion tables, shared
// by the tests of a test program.
#pragma once

#include "bilingual/ChineseConvert.h"
#include "shell/ConversionTables.h"

#include <QTemporaryDir>

namespace testsupport {

// Built on first use from tables written to a temporary folder; never freed,
// so tests on other threads may keep using it to the end.
inline const ChineseConverter& Shipped()
{
    static const ChineseConverter* converter = [] {
        QTemporaryDir dir;
        auto* c = new ChineseConverter;
        c->SetTables(LoadConversionTables(ExtractConversionTables(dir.path())));
        return c;
    }();
    return *converter;
}

}  // namespace testsupport
