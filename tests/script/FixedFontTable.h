// Test fixture: a known font-name table, Chinese as the system's language and
// the built-in default style, restored afterwards.
#pragma once

#include "script/FontNameTable.h"
#include "script/Style.h"

#include <gtest/gtest.h>

class FixedFontTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedTable_ = TtfNameTable();
        TtfNameTable() = {QStringLiteral("1033,Alpha;2052,阿尔法;")};
        SetFontNameDefaultLcid(2052);
        SetDefaultStyleSource(nullptr);
    }
    void TearDown() override
    {
        TtfNameTable() = savedTable_;
        SetFontNameDefaultLcid(0);
    }

private:
    QStringList savedTable_;
};
