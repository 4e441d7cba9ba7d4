// Simplified <-> traditional Chinese conversion of whole texts: the
// character mapping between GBK and Big5 followed by the program's phrase
// tables (see shell/ConversionTables.h for how they are loaded and ordered).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The result of one conversion.
struct TWideTransStr {
    QString WStr;          // the converted text (the input when nothing was converted)
    int CantTransNum = 0;  // characters without a counterpart, left as they were
    bool Changed = false;  // the converted plain text differs from the plain text before
    bool IsChinese = false;  // the input holds Chinese; when false nothing is converted
};

// The three tables as 8-bit lists, item i of a left list paired with item i
// of its right list, in the order they apply.
struct ConversionTableSet {
    QList<QByteArray> S2TListL, S2TListR;  // simplified -> traditional rows, Big5
    QList<QByteArray> T2SListL, T2SListR;  // traditional -> simplified rows, GBK
    QList<QByteArray> S2TL, S2TR;          // GBK character -> Big5 stand-in
};

class PhraseTable;

// Holds the tables and converts with them. After SetTables or
// SetTableSource the converter is only read, so one instance may serve
// several threads at once. The phrase tables are built when a conversion
// first needs them, once, whichever thread asks first.
class ChineseConverter {
public:
    ChineseConverter();
    ~ChineseConverter();
    ChineseConverter(const ChineseConverter&) = delete;
    ChineseConverter& operator=(const ChineseConverter&) = delete;

    void SetTables(const ConversionTableSet& Tables);
    // Load gives the tables when they are first needed (reading them is
    // left out of the program's start).
    void SetTableSource(std::function<ConversionTableSet()> Load);
    const ConversionTableSet& Tables() const;

    // Simplified to traditional. DelCmd: convert the text without its
    // override codes and put the codes back afterwards.
    TWideTransStr S2TW(const QString& Str, bool DelCmd) const;
    // Traditional to simplified; override codes are always set aside.
    TWideTransStr T2SW(const QString& Str) const;

    // The phrase rows applied to a Big5 / GBK byte string. A row matches only
    // on character boundaries. Character rows (left side of 2 bytes) change
    // the text at once; a longer row's result is held back until every row
    // has run, so no later row can change it (rows whose sides are equal
    // thereby protect their phrase). In S2TA a left side "A*B" matches A, a
    // gap of at most 20 bytes without blanks or ASCII punctuation, and B.
    QByteArray S2TA(const QByteArray& Str) const;
    QByteArray T2SA(const QByteArray& Str) const;

    // The Big5 stand-in of one GBK character (2 bytes), "?" when none.
    QByteArray GbToBig5(const QByteArray& Str) const;

private:
    struct Built;
    const Built& Get() const;

    std::function<ConversionTableSet()> FLoad;
    mutable std::mutex FBuildLock;
    mutable std::unique_ptr<Built> FBuilt;  // set once, under FBuildLock
    mutable std::atomic<const Built*> FReady{nullptr};
};

// ObjectSrt (a converted text without tags) with the tags of SourceStr put
// back in place: outside "{...}" and "<...>" every character of SourceStr is
// taken from ObjectSrt in turn. Blanks that the tag removal trimmed from both
// ends stay as they are; should ObjectSrt still not fit, it fills the last
// characters outside tags and the others stay unconverted.
QString RestoreScriptCmd(const QString& SourceStr, const QString& ObjectSrt);
