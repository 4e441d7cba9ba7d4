/*
 * Sorts subtitle text into Chinese and foreign by counting characters per script, and builds line
 * regrouping, line splitting and width conversion on top of that. The tests share one path:
 * countCjk strips tags where there are some, countPlain tallies the three scripts, and the public
 * functions compare the tallies. One process-wide switch decides whether full-width punctuation
 * counts as Chinese, so the same line can be classed differently after it changes. The punctuation
 * functions first bring text to half width with ToHalfWidth and work from that single form.
 */
#include "core/ChineseText.h"

#include "core/RegEx.h"
#include "core/TextItems.h"
#include "platform/ChineseCharMap.h"
#include "core/EntryText.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bitset>
#include <string_view>

#include <atomic>

namespace {

// Relaxed access is enough because the flag stands alone: no other data is published through it.
std::atomic<bool> ignoreFullWidth{true};

bool inRange(char16_t u, char16_t low, char16_t high)
{
    return u >= low && u <= high;
}

struct CjkCounts {
    int chinese = 0;
    int kana = 0;
    int hangul = 0;
};

bool chineseChar(char16_t u, bool IgnoreFull)
{
    if (inRange(u, 0x4E00, 0x9FA5) || inRange(u, 0x3400, 0x4DB5))
        return true;
    // Past this point the character can only be punctuation or a symbol, which counts as Chinese
    // when the option is off.
    if (IgnoreFull)
        return false;
    return inRange(u, 0x2010, 0x20FE) || inRange(u, 0x3001, 0x301E) || inRange(u, 0xFF01, 0xFF5E);
}

// The counts of a text without tags. Every counted character lies at
// U+2010 or above: the rest (all of a foreign line) is passed over at once.
CjkCounts countPlain(QStringView S)
{
    CjkCounts counts;
    // The option is read once per text, so a change from another thread cannot split one text
    // between two rules.
    const bool ignore = IgnoreFullWidth();
    for (QChar ch : S) {
        const char16_t u = ch.unicode();
        if (u < 0x2010)
            continue;
        if (chineseChar(u, ignore))
            ++counts.chinese;
        else if (inRange(u, 0x3040, 0x30FF))
            ++counts.kana;
        else if (inRange(u, 0xAC00, 0xD7AF))
            ++counts.hangul;
    }
    return counts;
}

bool hasTags(QStringView S)
{
    // Testing the first opening mark is enough: when no closing mark follows it, none follows a
    // later one either. "}{" therefore has no tags.
    const qsizetype open = S.indexOf(u'{');
    if (open >= 0 && S.indexOf(u'}', open + 1) >= 0)
        return true;
    const qsizetype angle = S.indexOf(u'<');
    return angle >= 0 && S.indexOf(u'>', angle + 1) >= 0;
}

// Counted once tags are stripped; a text without tags is read as it is
// (stripping would only trim blanks, which are not counted).
CjkCounts countCjk(QStringView S)
{
    // The stripped copy is a temporary that lives until countPlain returns, so the view into it
    // stays valid. Text without tags is counted without a copy.
    if (hasTags(S))
        return countPlain(StripTags(S.toString()));
    return countPlain(S);
}

}  // namespace

bool IgnoreFullWidth()
{
    return ignoreFullWidth.load(std::memory_order_relaxed);
}

void SetIgnoreFullWidth(bool On)
{
    ignoreFullWidth.store(On, std::memory_order_relaxed);
}

bool IsChineseChar(QChar Ch)
{
    return chineseChar(Ch.unicode(), IgnoreFullWidth());
}

bool IsFrequentCjkChar(QChar Ch)
{
    // In order of frequency in modern written Chinese, then spoken
    // particles and the words of songs.
    static constexpr char16_t kChinese[] =
        u"的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里"
        u"用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理心她本前开但因只从想实"
        u"日军者意无力它与长把机十民第公此已工使情明性知全三又关点正业外将两高间由问很最重并物手应战向头文体政"
        u"美相见被利什二等产或新己制身果加西斯月话合回特代内信表化老给世位次度门任常先海通教儿原东声提立及比员"
        u"解水名真论处走义各入几口认条平系气题活尔更别打女变四神总何电数安少报才结反受目太量再感建务做接必场件"
        u"计管期市直德资命山金指克许统区保至队形社便空决治展马科司五基眼书非则听白却界达光放强即像难且权思王象"
        u"完设式色路记南品住告类求据程北边死张该交规万取拉格望觉术领共确传师观清今切院让识候带导争运笑飞风步改"
        u"收根干造言联持组每济车亲极林服快办议往元英士证近失转夫令准布始怎呢存未远叫台单影具罗字爱击流备兵连调"
        u"深商算质团集百需价花党华城石级整府离况亚请技际约示复病息究线似官火断精满支视消越器容照须九增研写称企"
        u"八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六引历首医局突专费号尽另周较注语仅考落青随选列"
        u"武红响虽推势参希古众构房半节土投某案黑维革划敌致陈律足态护七兴派孩验责营星够章音跟志底站严巴例防族供"
        u"效续施留讲型料终答紧黄绝奇察母京段依批群项故按河米围江织害斗双境客纪采举杀攻父苏密低朝友诉止细愿千值"
        u"仍男钱破网热助倒育属坐帝限船脸职速刻乐否刚威毛状率甚独球般普怕弹校苦创假久错承印晚兰试股拿脑预谁益阳"
        u"若哪微尼继送急血惊伤素药适波夜省初喜卫源食险待述陆习置居劳财环排福纳欢雷警获模充负云停木游龙树疑层冷"
        u"洲冲射略范竟句室异激汉村哈策演简卡罪判担州静退既衣您宗积余痛检差富灵协角占配征修皮挥胜降阶审沉坚善妈"
        u"刘读啊超免压银买皇养伊怀执副乱抗犯追帮宣佛岁航优怪香著田铁控税左右份穿艺背阵草脚概恶块顿敢守酒岛托央"
        u"户烈洋哥索胡款靠评版宝座释景顾弟登货互付伯慢欧换闻危忙核暗姐介坏讨丽良序升监临亮露永呼味野架域沙掉括"
        u"舰鱼杂误湾吉减编楚肯测败屋跑梦散温困剑渐封救贵枪缺楼县尚毫移娘朋画班智亦耳恩短掌恐遗固席松秘谢鲁遇康"
        u"虑幸均销钟诗藏赶剧票损忽巨炮旧端探湖录叶春乡附吸予礼港雨呀板庭妇归睛饭额含顺输摇招婚脱补谓督毒油疗旅"
        u"泽材灭逐莫笔亡鲜词圣择寻厂睡博勒烟授诺伦岸奥唐卖俄炸载洛健堂旁宫喝借君禁阴园谋宋避抓荣姑孙逃牙束跳顶"
        u"嗯哦喂嘛啦咱俩啥哇嘿哎唉哟唱歌";
    static constexpr char16_t kHangul[] =
        u"이다는의에하고을가지서한기로를사어도리나아자대수시인으정게요일있해것라그전상제들적주우만부장여국과보"
        u"오소내원니동문성습면없미세까구말위거조되래분안화년경생공마신식회현선했었모유비연무데치개실야관발람중"
        u"행운진물학통르드러저심스트할당방계단같알바용결명잘네왜뭐좀좋싶봐줘께님씨때더또너예응음감녕랑합빨잠깐"
        u"배파늘날머엄빠돌집친났았겠였렇럼많몰못받번봤살새손얘얼엔영와왔외웃월잖재점죠줄직짜찾처천초최출카커크"
        u"큰타터테토특편평포표프피필함향형호확환후히힘간강걸견곳교군귀근글금길꼭끝난남냐녀노놓누눈느달던독돈된"
        u"될두뒤든등디따떠떻뜻려력록론루른름린막맞매먹먼며몇목몸민반밤백버법변별병복본볼북불브산색석설속순술승"
        u"십쓰악애약양언업역열옆온올완울움웠육읽입작쟁절접져족존종죽준즐증질짓쪽차참책청체추충취층코키태택투티"
        u"판팔패퍼품항허혹활황흥괜찮박워뭔걔쟤냥냈넌널놈늦닌됐됩딱땐떡똑뜨렀렴령롭뢰룹릅릭릴립맘맙맛맡망맨멋멍"
        u"멘묘뭘믿밀밖밥벌벽봄봉뵈빌빛뻔뿐삶샀샘섭셨셔쇼숙쉽슈슬슴싱쌍써썼씩않앉앞액얻엉옛왕욕웨윗융윤읍잃잊잡"
        u"잤잭젊졌좁좌죄쥐즈즘짐짝쫓찍찬찰창채챙척첫쳐촌춤춥췄칠침켜켰쿠킬탄탈탐탓털텐퇴틀팀페펴폰푸풀풍픈플햇"
        u"헌헤혀협혜홀홍훨휘휴흐흔흘희";
    // One bit for each UTF-16 unit, filled on the first call and only read afterwards; the
    // language makes this initialisation run once even when several threads arrive together. A
    // lookup is then a single bit test instead of a search through the strings.
    static const std::bitset<0x10000> frequent = [] {
        std::bitset<0x10000> set;
        // The view is built from a pointer and ends before the terminating zero, so U+0000 does
        // not become a frequent character.
        for (char16_t u : std::u16string_view(kChinese)) {
            set.set(u);
            set.set(ChineseCharMap::SimplifiedToTraditional(QChar(u)).unicode());
        }
        for (char16_t u : std::u16string_view(kHangul))
            set.set(u);
        for (char16_t u = 0x3041; u <= 0x30FA; ++u) // kana
            set.set(u);
        for (char16_t u = 0x3131; u <= 0x318E; ++u) // Hangul letters
            set.set(u);
        return set;
    }();
    return frequent.test(Ch.unicode());
}

bool IsKanaChar(QChar Ch)
{
    return inRange(Ch.unicode(), 0x3040, 0x30FF);
}

bool IsHangulChar(QChar Ch)
{
    return inRange(Ch.unicode(), 0xAC00, 0xD7AF);
}

bool HasCJKChars(const QString& S)
{
    const CjkCounts c = countCjk(S);
    return c.chinese + c.kana + c.hangul > 0;
}

bool IsChineseText(const QString& S)
{
    return IsChineseText(QStringView(S));
}

bool IsChineseText(QStringView S)
{
    const CjkCounts c = countCjk(S);
    // A single kana or hangul character outweighs the Chinese ones: "今日は" counts two Chinese and
    // one kana, so it is foreign.
    return c.chinese > 0 && c.kana == 0 && c.hangul == 0;
}

int ChineseLineCount(const QString& S)
{
    int count = 0;
    for (QStringView line : StrItemViews(S, kHardBreak)) {
        if (IsChineseText(line))
            ++count;
    }
    return count;
}

int NotChineseLineCount(const QString& S)
{
    // Empty lines land here because ChineseLineCount skips them while StrItemCount counts them.
    return StrItemCount(S, kHardBreak) - ChineseLineCount(S);
}

// With ChineseFirst, "你好\NHello" and "世界\NWorld" give "你好\N世界\NHello\NWorld". The lines are kept
// as views into the two arguments, which outlive them, so text is copied only once, into the
// result.
QString MergeBilingualText(const QString& Text1, const QString& Text2, bool ChineseFirst)
{
    // The lines of each language, Text1's before Text2's.
    QVarLengthArray<QStringView, 8> lines[2]; // 0: Chinese, 1: foreign
    qsizetype size = 0;
    for (const QString* text : {&Text1, &Text2}) {
        for (QStringView line : StrItemViews(*text, kHardBreak)) {
            lines[IsChineseText(line) ? 0 : 1].append(line);
            // One break is counted per line, so the reserved size covers the result before its
            // last break is chopped.
            size += line.size() + kHardBreak.size();
        }
    }
    QString result;
    result.reserve(size);
    for (int kind : {ChineseFirst ? 0 : 1, ChineseFirst ? 1 : 0}) {
        for (QStringView line : lines[kind]) {
            result += line;
            result += kHardBreak;
        }
    }
    // Exactly one break is removed. An empty line at the end has its own break before that one, so
    // it survives as an empty line.
    if (result.endsWith(kHardBreak))
        result.chop(kHardBreak.size());
    return result;
}

bool IsAsciiPunctuation(QChar Ch)
{
    const char16_t u = Ch.unicode();
    return inRange(u, 0x20, 0x25) || inRange(u, 0x27, 0x2F) || inRange(u, 0x3A, 0x40)
           || inRange(u, 0x5B, 0x60) || inRange(u, 0x7B, 0x7E);
}

bool IsSymbolText(const QString& S)
{
    for (QChar ch : S) {
        const char16_t u = ch.unicode();
        // Digits lie below "A" and so pass as symbols, while ASCII letters and brackets such as
        // "[" do not.
        if (!(u < 0x41 || inRange(u, 0xA0, 0xFE) || inRange(u, 0x2010, 0x20FE)
              || inRange(u, 0x3001, 0x303E) || inRange(u, 0xFF01, 0xFF5E)))
            return false;
    }
    return true;
}

QString SplitBilingualLine(const QString& S)
{
    if (S.contains(kHardBreak) || !IsChineseText(S))
        return S;
    // 1-based positions of the last Chinese and the last other character,
    // outside override blocks.
    const qsizetype n = S.size();
    // n + 1 means "not found" and lies beyond every real position, so qMin picks the kind of
    // character that does occur.
    qsizetype lastC = n + 1;
    qsizetype lastF = n + 1;
    bool inBlock = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = S.at(i);
        // Letters inside a block such as {\i0} must not count as foreign text, or a Chinese line
        // ending in a tag would seem to end in foreign characters.
        if (inBlock) {
            inBlock = ch != u'}';
            continue;
        }
        if (ch == u'{') {
            inBlock = true;
            continue;
        }
        if (IsChineseChar(ch))
            lastC = i + 1;
        else
            lastF = i + 1;
    }
    // The kind of character that ends first closes the left part. In "你好Hello" the last Chinese
    // character is at 2 and the last other one at 7, so the cut falls after 2 and gives "你好" and
    // "Hello".
    const qsizetype cut = qMin(lastC, lastF);
    const QString left = S.left(cut);
    const QString right = S.mid(cut);
    // This also refuses an empty half, since IsSymbolText is true for it; a purely Chinese line
    // ends up here with nothing to its right.
    if (IsSymbolText(left) || IsSymbolText(right))
        return S;
    // Mixed text fails this test: "你好A世界" is cut into "你好A" and "世界", both Chinese, and is
    // returned whole.
    if (IsChineseText(left) != IsChineseText(right))
        return TrimCtl(left) + kHardBreak + TrimCtl(right);
    return S;
}

QString CollapseSpaces(const QString& S)
{
    // U+0001 stands in for a run of either kind of space, so that neighbouring runs of different
    // kinds join in the last step: a space, U+3000 and another space become three marks and then
    // one space.
    QString t = RegExReplace(S, QStringLiteral(" +"), QStringLiteral("\x01"));
    t = RegExReplace(t, QStringLiteral("\u3000+"), QStringLiteral("\x01"));
    return RegExReplace(t, QStringLiteral("\x01+"), QStringLiteral(" "));
}

QString ToHalfWidth(const QString& S)
{
    QString t = S;
    for (QChar& ch : t)
        ch = ChineseCharMap::HalfWidth(ch);
    // These run after the character map, so they also catch what the map produced. The ellipsis
    // grows into three characters, so positions in S do not hold in the result.
    t.replace(QChar(0xFF61), u'.');
    t.replace(QChar(0x2014), u'-');
    t.replace(QChar(0x2026), QStringLiteral("..."));
    return t;
}

QString FormatDialog(const QString& S)
{
    QString t = S;
    // Single dashes come first: joining pairs earlier would let these lines break the new "——" up
    // again. "——" becomes "--" and returns as "——", while a lone "—" stays "-".
    t.replace(QChar(0x2014), u'-');
    t.replace(QChar(0xFF0D), u'-');
    t.replace(QStringLiteral("--"), QStringLiteral("\u2014\u2014"));
    return t;
}

QString FormatPunctuation(const QString& S, int Mode)
{
    QString t = ToHalfWidth(S);
    if (Mode == 0) {
        // Each replacement runs only where it can match: most lines have no
        // point and no run of white space.
        const bool point = t.contains(u'.');
        if (point) {
            // Runs of points must go first, or "..." would turn into three full stops in the next
            // step.
            t = RegExReplace(t, QStringLiteral("\\.\\.+"), QStringLiteral("\u2026\u2026"));
            // Every remaining point becomes "。", and the word-boundary step below takes some back:
            // "3.14" turns into "3。14" and then into "3.14" again.
            t = RegExReplace(t, QStringLiteral("\\."), QStringLiteral("\u3002"));
        }
        // Decimal numbers and abbreviations keep their point.
        if (point || t.contains(QChar(0x3002)))
            t = RegExReplace(t, QStringLiteral("\\b\u3002\\b"), QStringLiteral("."));
        const auto spaces = std::adjacent_find(t.cbegin(), t.cend(),
                                               [](QChar A, QChar B) { return A.isSpace() && B.isSpace(); });
        if (spaces != t.cend())
            t = RegExReplace(t, QStringLiteral("\\s\\s+"), QStringLiteral("\u3000"));
        // Every replacement trims the ends, whether it matched or not.
        t = TrimCtl(t);
    }
    QString out;
    out.reserve(t.size());
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        // Line breaks and hard spaces stay codes.
        if (c == u'\\' && i + 1 < n
            && (t.at(i + 1) == u'n' || t.at(i + 1) == u'N' || t.at(i + 1) == u'h')) {
            out += t.mid(i, 2);
            i += 2;
            continue;
        }
        // Override blocks (up to the end of a drawing when one follows) and
        // angle-bracket tags stay as they are.
        if (c == u'{') {
            // The match starts at the backslash; adding 3 puts end on the closing brace, as in the
            // other branch, so the copy below includes it.
            qsizetype end = t.indexOf(QStringLiteral("\\p0}"), i + 1);
            if (end >= 0)
                end += 3;
            else
                end = t.indexOf(u'}', i + 1);
            if (end >= 0) {
                out += t.mid(i, end - i + 1);
                i = end + 1;
                continue;
            }
        } else if (c == u'<') {
            // A "<" without a later ">" falls through and is treated as ordinary punctuation.
            const qsizetype end = t.indexOf(u'>', i + 1);
            if (end >= 0) {
                out += t.mid(i, end - i + 1);
                i = end + 1;
                continue;
            }
        }
        const char16_t u = c.unicode();
        // U+3000 lies outside the fixed offset used below, so the space needs its own case. Mode 0
        // leaves single spaces alone.
        if (u == u' ' && Mode != 0) {
            out += QChar(0x3000);
        } else if (Mode == 0 || Mode == 1) {
            // Full-width forms lie 0xFEE0 above their ASCII characters: "!" is 0x21 and becomes
            // U+FF01. The point is left out because mode 0 has already settled which points stay.
            const bool punct = (inRange(u, 0x21, 0x2F) || inRange(u, 0x3A, 0x3F)) && u != u'.';
            out += punct ? QChar(char16_t(u + 0xFEE0)) : c;
        } else if (Mode == 2) {
            // Only printable ASCII has full-width forms; control characters
            // (a tab, for instance) stay as they are.
            out += inRange(u, 0x21, 0x7E) ? QChar(char16_t(u + 0xFEE0)) : c;
        } else {
            out += c;
        }
        ++i;
    }
    // The loop has widened "-" to "－", so FormatDialog must follow it: "--" arrives here as "－－"
    // and leaves as "——".
    return Mode == 0 ? FormatDialog(out) : out;
}

QString DelPunctuation(const QString& S, QChar Ch, int Count)
{
    const QString t = ToHalfWidth(S);
    QString out;
    out.reserve(t.size());
    for (QChar c : t) {
        // Ch is tested before the punctuation filter, otherwise a punctuation mark given as Ch
        // would be dropped instead of repeated. With "-" and a Count of 2, "a-b" becomes "a--b".
        if (c == Ch) {
            for (int k = 0; k < Count; ++k)
                out += Ch;
            continue;
        }
        if (!IsAsciiPunctuation(c))
            out += c;
    }
    return out;
}
