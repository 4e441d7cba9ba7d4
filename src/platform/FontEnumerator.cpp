// Installed fonts through fontconfig.
#include "platform/FontEnumerator.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so this and the two deleters below
// need no null test of their own.
struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetDeleter {
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
};
struct FcFontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;

// Runs FcInit on the first call only and keeps its answer, so a failed start is not tried again
// for as long as the program runs.
bool EnsureFontconfig()
{
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

// Every installed font matching Pattern, with the objects named.
FontSetPtr ListFonts(FcPattern* Pattern, FcObjectSet* Objects)
{
    // A null set stands for "fontconfig is not available", apart from a set with no fonts in it;
    // callers have to test for it before they read nfont.
    if (!EnsureFontconfig())
        return nullptr;
    // The null configuration is fontconfig's current one. The caller owns the set, and strings or
    // charsets fetched from its patterns belong to those patterns, so they are copied or used up
    // while the set lives.
    return FontSetPtr(FcFontList(nullptr, Pattern, Objects));
}

// Folders below which fonts count as installed for the user only.
QStringList UserFontFolders()
{
    // Each folder ends in a slash, so that the prefix test in AllFontFiles takes whole folder
    // names: "/home/ann/" covers "/home/ann/.fonts/a.ttf" but not "/home/anna/a.ttf".
    QStringList folders;
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != QLatin1String("/"))
        folders << QDir::cleanPath(home) + QLatin1Char('/');
    // The user's data folder may be set to a place of its own; the system-wide data folders come
    // in the same list and must not count as the user's.
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (!home.isEmpty() && d.startsWith(home))
            folders << QDir::cleanPath(d) + QLatin1Char('/');
    }
    return folders;
}

// Sorts the file of each listed font into one of the two lists by its path prefix. Both lists are
// appended to, and stay as they were when fontconfig is not available.
void AllFontFiles(QStringList& System, QStringList& User)
{
    PatternPtr pattern(FcPatternCreate());
    ObjectSetPtr objects(FcObjectSetBuild(FC_FILE, nullptr));
    FontSetPtr set = ListFonts(pattern.get(), objects.get());
    if (!set)
        return;
    const QStringList userFolders = UserFontFolders();
    QSet<QString> seen;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        // An entry without a file name has nothing to list and is passed over.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        const QString path = QString::fromUtf8(reinterpret_cast<const char*>(file));
        if (seen.contains(path))
            continue;
        seen.insert(path);
        bool user = false;
        for (const QString& f : userFolders)
            user = user || path.startsWith(f);
        (user ? User : System) << path;
    }
    System.sort();
    User.sort();
}

// The family fontconfig picks for a pattern after its own substitutions.
QString MatchedFamily(FcPattern* Pattern)
{
    // fontconfig wants both substitutions done before FcFontMatch, the configured rules first and
    // the defaults after them. They change the caller's pattern, so it should not be used again as
    // the plain request.
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, Pattern, &result));
    FcChar8* family = nullptr;
    // Value 0 is the first family name of the font that was picked; its names in other languages
    // are not looked at.
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

} // namespace

QStringList SystemFontFiles()
{
    // Nothing is cached: each call lists the fonts afresh and drops the half that was not asked
    // for, so fonts installed meanwhile can show up.
    QStringList system, user;
    AllFontFiles(system, user);
    return system;
}

QStringList UserFontFiles()
{
    QStringList system, user;
    AllFontFiles(system, user);
    return user;
}

QStringList InstalledFontFamilies()
{
    PatternPtr pattern(FcPatternCreate());
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FontSetPtr set = ListFonts(pattern.get(), objects.get());
    QStringList families;
    if (!set)
        return families;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // A font may carry several family names, one per language for instance; the index runs on
        // until fontconfig has no further value.
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n)
            families << QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
    // Faces of one family, such as its regular and its bold, give the same name, hence the removal
    // of duplicates.
    families.sort();
    families.removeDuplicates();
    return families;
}

// Families and Languages run in parallel, entry i of one describing entry i of the other; the
// search ends with the shorter list. With names "SimSun", "宋体" in "en", "zh-cn" and Traditional
// set, no traditional code matches, then "zh-cn" does, and "宋体" is returned.
QString FamilyInLanguage(const QStringList& Families, const QStringList& Languages, bool Traditional)
{
    // Chinese names by script first, then the other script, then the
    // font's first name (the one it is listed by).
    const QStringList simplified = {QStringLiteral("zh-cn"), QStringLiteral("zh-sg"), QStringLiteral("zh")};
    const QStringList traditional = {QStringLiteral("zh-tw"), QStringLiteral("zh-hk"), QStringLiteral("zh-mo")};
    // The language code is the outer loop and the font's names the inner one, so the order of the
    // codes decides, not the order in which the font lists its names.
    for (const QStringList& wanted : Traditional ? QList<QStringList>{traditional, simplified}
                                                 : QList<QStringList>{simplified, traditional})
        for (const QString& lang : wanted)
            for (qsizetype i = 0; i < Families.size() && i < Languages.size(); ++i)
                if (Languages[i].compare(lang, Qt::CaseInsensitive) == 0)
                    return Families[i];
    // value(0) gives an empty string when the font has no name at all.
    return Families.value(0);
}

namespace {

// The family names of a listed font and the language of each.
void FamiliesOf(FcPattern* Font, QStringList& Names, QStringList& Languages)
{
    // Both lists are appended to, so they must start empty for their indexes to match. Languages
    // gets entries only if FC_FAMILYLANG was among the objects the font was listed with.
    FcChar8* value = nullptr;
    for (int n = 0; FcPatternGetString(Font, FC_FAMILY, n, &value) == FcResultMatch; ++n)
        Names << QString::fromUtf8(reinterpret_cast<const char*>(value));
    for (int n = 0; FcPatternGetString(Font, FC_FAMILYLANG, n, &value) == FcResultMatch; ++n)
        Languages << QString::fromUtf8(reinterpret_cast<const char*>(value));
}

} // namespace

QStringList InstalledFontList(bool Traditional)
{
    PatternPtr pattern(FcPatternCreate());
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    FontSetPtr set = ListFonts(pattern.get(), objects.get());
    QStringList families;
    if (!set)
        return families;
    for (int i = 0; i < set->nfont; ++i) {
        QStringList names, languages;
        FamiliesOf(set->fonts[i], names, languages);
        // A font without a family name would otherwise put an empty line into the list.
        if (!names.isEmpty())
            families << FamilyInLanguage(names, languages, Traditional);
    }
    families.sort();
    families.removeDuplicates();
    return families;
}

QString FontListName(const QString& FontName, bool Traditional)
{
    if (FontName.isEmpty())
        return FontName;
    PatternPtr pattern(FcPatternCreate());
    // Kept in a variable because the pointer handed to fontconfig must stay valid during the call.
    const QByteArray name = FontName.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    FontSetPtr set = ListFonts(pattern.get(), objects.get());
    for (int i = 0; set && i < set->nfont; ++i) {
        // For each font with that family name, finds the name the list would show and accepts it
        // only if FontName is the same font's name in a different language. Asked for "SimSun"
        // ("en") where "宋体" ("zh-cn") is listed, it returns "宋体"; asked for "宋体" itself, the
        // languages are equal and the loop falls through to returning FontName.
        QStringList names, languages;
        FamiliesOf(set->fonts[i], names, languages);
        const QString listed = FamilyInLanguage(names, languages, Traditional);
        // Only the same name in another language: a face's other family
        // ("DejaVu Sans Light" beside "DejaVu Sans") is a font of its own.
        for (qsizetype n = 0; n < names.size(); ++n)
            if (names[n].compare(FontName, Qt::CaseInsensitive) == 0 &&
                languages.value(n) != languages.value(names.indexOf(listed)))
                return listed;
    }
    return FontName;
}

QString MessageFontName()
{
    if (!EnsureFontconfig())
        return QString();
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
    if (!pattern)
        return QString();
    return MatchedFamily(pattern.get());
}

namespace {

// The installed faces of the family FontName with the one property Object;
// null for an empty name.
FontSetPtr FacesOfFamily(const QString& FontName, const char* Object)
{
    if (FontName.isEmpty())
        return nullptr;
    PatternPtr pattern(FcPatternCreate());
    const QByteArray name = FontName.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    ObjectSetPtr objects(FcObjectSetBuild(Object, nullptr));
    return ListFonts(pattern.get(), objects.get());
}

} // namespace

bool FontInstalled(const QString& FontName)
{
    // FcFontList returns only fonts that really have the name, whereas FcFontMatch, used in
    // MatchedFamily, would offer a substitute for a missing one.
    const FontSetPtr set = FacesOfFamily(FontName, FC_FAMILY);
    return set && set->nfont > 0;
}

QStringList FontFamilyNames(const QString& FontName)
{
    QStringList names;
    const FontSetPtr set = FacesOfFamily(FontName, FC_FAMILY);
    if (!set)
        return names;
    QStringList languages; // not asked for: stays empty
    // The names of all faces are pooled, and removeDuplicates keeps the first of each, so they
    // stay in fontconfig's order.
    for (int i = 0; i < set->nfont; ++i)
        FamiliesOf(set->fonts[i], names, languages);
    names.removeDuplicates();
    return names;
}

bool FontHasGlyph(const QString& FontName, char32_t CodePoint)
{
    const FontSetPtr set = FacesOfFamily(FontName, FC_CHARSET);
    if (!set || set->nfont == 0)
        return false;
    // The first face listed answers for the family. The charset is part of that face's pattern and
    // is valid only while the set lives.
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(set->fonts[0], FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
        return false;
    return FcCharSetHasChar(charset, CodePoint) == FcTrue;
}

bool FontHasCJKGlyphs(const QString& FontName)
{
    static const char32_t probes[] = {0x4E2D, 0x3400, 0x20000, 0x2A6DF, 0x2A700, 0x2B740, 0x30000};
    // One hit is enough. Every probe lists the family again through FontHasGlyph, and a family
    // that is not installed fails them all.
    for (char32_t cp : probes) {
        if (FontHasGlyph(FontName, cp))
            return true;
    }
    return false;
}

QString DisplayFontFamily(const QString& FontName, const QLocale& Locale)
{
    if (FontInstalled(FontName))
        return FontName;
    if (!EnsureFontconfig())
        return QString();
    PatternPtr pattern(FcPatternCreate());
    // An empty name adds no family, which leaves the choice to the language and fontconfig's
    // defaults.
    const QByteArray name = FontName.toUtf8();
    if (!name.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // fontconfig's language names: "zh-cn", "zh-tw", "en".
    const QByteArray language =
        Locale.language() == QLocale::C ? QByteArray("en") : Locale.name().toLower().replace(u'_', u'-').toLatin1();
    // A locale such as "zh_CN" has become "zh-cn" here, and the C locale, whose name is no
    // language, "en". The language has to be in the pattern before MatchedFamily runs, as the
    // substitution rules and the match both read it.
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language.constData()));
    return MatchedFamily(pattern.get());
}
