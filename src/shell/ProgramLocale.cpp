#include "shell/ProgramLocale.h"

#include "bilingual/AutoS2T.h"
#include "core/RegistryRoutines.h"
#include "editor/Settings.h"

#include <QByteArray>
#include <QLocale>

namespace {

// Sets an environment variable for the life of the object, then puts back
// what was there (or nothing).
class EnvironmentScope {
public:
    EnvironmentScope(const char* Name, const QByteArray& Value)
        : name_(Name)
        , had_(qEnvironmentVariableIsSet(Name))
        , old_(qgetenv(Name))
    {
        qputenv(Name, Value);
    }
    ~EnvironmentScope()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

QLocale ChineseLocale(bool Traditional)
{
    return Traditional ? QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                       : QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

void UseChineseLocale()
{
    InterfaceLanguage language;
    language.SetLanguage(RegReadInt(kSettingsKey, QStringLiteral("Language"), 0));
    const bool traditional = language.IsTraditional();
    const QLocale chinese = ChineseLocale(traditional);

    // Qt reads its system locale from the environment on first use and
    // keeps it; its file dialogs format sizes and dates with it.
    {
        const QByteArray name = chinese.name().toLatin1();
        const EnvironmentScope all("LC_ALL", name + ".UTF-8");
        const EnvironmentScope languages("LANGUAGE", name);
        (void)QLocale::system();
    }
    QLocale::setDefault(chinese);

    // Han characters in Chinese rather than Japanese forms, for the player
    // and ffmpeg (libass) too; a language the user gave fontconfig stays.
    if (!qEnvironmentVariableIsSet("FC_LANG"))
        qputenv("FC_LANG", traditional ? "zh-tw" : "zh-cn");
}
