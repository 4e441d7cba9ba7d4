#pragma once
// Texts whose visible part spells codes ("\r", "\pos(", "\move(", "\fs",
// "\an8" ...) between real blocks of the kinds the tag routines read and
// change, for the check that a routine works inside blocks only: to it the
// visible text is opaque, whatever it spells.
#include "common/TestText.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace visiblecodes {

// Each text has "@" where the visible piece stands.
inline const QStringList& Texts()
{
    static const QStringList texts = {
        U(R"({\rAlt\b1}one @ two{\i1}three)"),
        U(R"({\pos(10,20)\fs30\an2}one @ two{\r}three)"),
        U(R"(中文一\N{\rAlt}one @ two)"),
        U(R"({\k10}one {\kf20}@ two{\k30}three)"),
        U(R"({\move(1,2,3,4)\clip(1,2,3,4)\org(5,6)\fscx50}one @{\rAlt\fs20}two)"),
        U(R"({\fscx50\fscy50\pos(100,200)}one @ two)"),
        U(R"(one @{\b1}two)"),
    };
    return texts;
}

// The visible pieces.
inline const QStringList& Pieces()
{
    static const QStringList pieces = {
        U(R"(\r)"),       U(R"(\rtext\ more)"),   U(R"(a\rb\c)"),         U(R"(\rAlt\x)"),
        U(R"(\pos(1,2))"), U(R"(\move(1,2,3,4))"), U(R"(\clip(1,2,3,4))"), U(R"(\org(1,2))"),
        U(R"(\fs20)"),     U(R"(\an8)"),           U(R"(\fscx80)"),        U(R"(\bord2\shad3)"),
        U(R"(\k5\kt3)"),   U(R"(\kt3\x)"),         U(R"(\kf7)"),           U(R"(\a1)"),
        U(R"(\p0)"),
    };
    return pieces;
}

// A plain word of no code in the piece's place.
inline const QString kWord = QStringLiteral("QXQ");

// For every text and piece: Fn of the text with the piece equals Fn of the
// text with the plain word, the word then replaced by the piece. So Fn
// neither reads the piece as codes nor writes into it, and does to the
// blocks what it does anyway.
inline void ExpectOpaque(const char* Name, const std::function<QString(const QString&)>& Fn)
{
    SCOPED_TRACE(Name);
    for (const QString& text : Texts()) {
        const QString plain = QString(text).replace(u'@', kWord);
        const QString expected = Fn(plain);
        for (const QString& piece : Pieces()) {
            const QString with = QString(text).replace(u'@', piece);
            EXPECT_EQ(Fn(with), QString(expected).replace(kWord, piece)) << qPrintable(with);
        }
    }
}

} // namespace visiblecodes
