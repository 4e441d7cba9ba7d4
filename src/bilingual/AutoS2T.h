// The interface language: every interface text is written in simplified
// Chinese and, when the interface is traditional Chinese, converted as it is
// shown (characters and phrases, then mainland computer terms replaced by
// the terms used with traditional Chinese). Results are cached for the run.
#pragma once

#include <QHash>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>

class ChineseConverter;
class QObject;

// The 68 term pairs, in the order they apply.
const QList<QPair<QString, QString>>& TerminologyPairs();

class InterfaceLanguage {
public:
    // Converter: the tables to convert with (kept, not owned; may be null
    // until the tables are loaded, texts then pass unconverted).
    explicit InterfaceLanguage(const ChineseConverter* Converter = nullptr);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    void SetConverter(const ChineseConverter* Converter);

    // 0 automatic (the system language), 0x0804 simplified, 0x0404 traditional.
    int Language() const { return FLanguage.load(); }
    void SetLanguage(int Value) { FLanguage.store(Value); }
    // True when interface texts are shown in traditional Chinese.
    bool IsTraditional() const;

    // Str in the interface language. UseBuffer: use the cache and convert
    // without the override codes. Safe to call from several threads at once.
    QString AutoS2T(const QString& Str, bool UseBuffer = true);
    // The cache, one line per text: source, U+0001, result, each with its
    // CR LF written as U+0002.
    QStringList AutoS2TBufferList() const;

    // Makes MsgBox and every other InterfaceText caller go through AutoS2T
    // (undone when this object is destroyed).
    void Install();

    // The language menu: which item carries the check mark.
    struct MenuChecks {
        bool DefaultSub = false;
        bool ChineseSimSub = false;
        bool ChineseTraSub = false;
    };
    MenuChecks LanguageMenuChecks() const;
    // The three choices: set the language and confirm (the box already in the
    // new language). Automatic also removes the "HTML" folder of
    // UserAppDataDir with all its contents.
    void DefaultSubClick(QObject* Owner, const QString& UserAppDataDir);
    void ChineseSimSubClick(QObject* Owner);
    void ChineseTraSubClick(QObject* Owner);

private:
    std::atomic<const ChineseConverter*> FConverter;
    std::atomic<int> FLanguage{0};
    bool FInstalled = false;
    mutable QMutex FCacheLock;  // the update check converts on its own thread
    QStringList FBufferList;
    QHash<QString, QString> FCache;
};
