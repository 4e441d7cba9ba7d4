/*
 * Holds the built-in data of the main window's actions and menus. The constexpr table kRows has
 * one row per ActionId; AddMainActionRecords turns the rows into Action records, and
 * BuiltInShortCut reads the same rows, so both start from the same shortcuts. The menu layout is a
 * separate flat list whose records refer to actions and to each other by name. Row order is
 * checked at compile time, while the names in the menu lists are plain strings that the compiler
 * does not check. The lists returned by reference are built on the first call and stay constant
 * afterwards.
 */
#include "editor/ActionRecords.h"

#include <QHash>

#include <algorithm>

namespace {

// One row of the table. Checked and Visible are the design states; the
// settings and the update functions change them at run time.
struct Row {
    // Must equal the row's position in kRows, counted from 0: Action_NewSrt is row 0,
    // Action_NewSsa row 1.
    ActionId Id;
    // A pointer to a literal, so that the table can be constexpr; U decodes it when a record is
    // made. An "&" marks the mnemonic letter, as in "打开(&O)...".
    const char* Caption;
    // Can be empty, as for Action_NewDef, so code that shows it has to accept that.
    const char* Hint;
    // A grouping name that does not place the action in a menu; MainMenuLayout does that. Many
    // rows name a menu of that layout, but "GetTimeAdvToolBar", "SubTitleRichEdit" and others are
    // no menu record. Action_ModifyCmd has the category "FormatAdvMenu" and still appears in the
    // editor's pop-up menu as well.
    const char* Category;
    // Copied to the record as it is; no function here reads it.
    int Tag;
    // Separates actions that share a key: Action_Undo in General and Action_EditUndo in Editor
    // both have "Ctrl+Z". A shortcut text alone therefore does not identify an action.
    ActionList List;
    // Key names joined by "+", as in "Shift+Ctrl+Z"; an empty text means no built-in shortcut.
    // This is the default that BuiltInShortCut keeps returning, whatever happens to the record
    // later.
    const char* ShortCut;
    // Set apart from Checkable, which comes from IsCheckAction. The rows that start checked are
    // all named there; a new one has to be added there too, or its record would be checked without
    // being checkable.
    bool Checked;
    // False for Action_BackMainForm, Action_ExitFullScr and Action_ShowPlayTrack. The menu layout
    // lists these three all the same, so a hidden action keeps its place in the menu.
    bool Visible;
};

// Short names for the List column, which keep each row on one line.
constexpr ActionList G = ActionList::General;
constexpr ActionList E = ActionList::Editor;
constexpr ActionList M = ActionList::Movie;

using enum ActionId;

// clang-format off
constexpr Row kRows[] = {
    // ---- the General list ------------------------------------------------------
    // File menu
    {Action_NewSrt, "SubRip(SRT)", "新建 SRT 文件", "NewAdvSub", 0, G, "", false, true},
    {Action_NewSsa, "SubStation Alpha(SSA)", "新建 SSA 文件", "NewAdvSub", 0, G, "", false, true},
    {Action_NewAss, "Advanced SubStation Alpha(ASS)", "新建 ASS 文件", "NewAdvSub", 0, G, "", false, true},
    {Action_NewLrc, "Lyric SubTitle(LRC)", "新建 LRC 文件", "NewAdvSub", 0, G, "", false, true},
    {Action_NewDef, "新建字幕文件", "", "FileAdvToolBar", 0, G, "", false, true},
    {Action_Open, "打开(&O)...", "打开", "FileAdvMenu", 0, G, "Ctrl+O", false, true},
    {Action_AddFile, "追加字幕文件(&L)...", "追加字幕文件", "FileAdvMenu", 0, G, "", false, true},
    {Action_Save, "保存(&S)", "保存", "FileAdvMenu", 0, G, "Ctrl+S", false, true},
    {Action_SaveAs, "另存为(&A)...", "另存为", "FileAdvMenu", 0, G, "", false, true},
    {Action_SaveTo, "复制到文件(&C)...", "复制到文件", "FileAdvMenu", 0, G, "", false, true},
    {Action_LoadTimeList, "字幕时间轴(&T)...", "载入时间轴", "InputAdvSub", 0, G, "", false, true},
    {Action_LoadText, "字幕文本(&W)...", "载入字幕文本", "InputAdvSub", 0, G, "", false, true},
    {Action_LoadStyles, "自定义样式(&S)...", "导入自定义样式", "InputAdvSub", 0, G, "", false, true},
    {Action_LoadTemplate, "ASS 模板...", "导入ASS模板...", "InputAdvSub", 0, G, "", false, true},
    {Action_SaveText, "字幕文本(&W)...", "导出字幕文本", "OutputAdvSub", 0, G, "", false, true},
    {Action_SaveStyles, "自定义样式...", "导出自定义样式", "OutputAdvSub", 0, G, "", false, true},
    {Action_SaveAsTemplate, "ASS 模板...", "导出ASS模板", "OutputAdvSub", 0, G, "", false, true},
    {Action_Spp2Pgs, "SUP 字幕...", "导出 SUP 字幕", "OutputAdvSub", 0, G, "", false, true},
    {Action_PngSubTitle, "视频字幕...", "导出字幕视频", "OutputAdvSub", 0, G, "", false, true},
    {Action_HardSubTitle, "硬字幕影片...", "硬字幕", "OutputAdvSub", 0, G, "", false, true},
    {Action_Annex, "附件(&A)...", "附件管理", "FileAdvMenu", 0, G, "", false, true},
    {Action_Batch, "批量处理及操作(&B)...", "批量处理及操作", "FileAdvMenu", 0, G, "", false, true},
    {Action_Join, "合并字幕文件(&J)...", "合并字幕文件", "AutoSub", 0, G, "", false, true},
    {Action_Exclude, "分割字幕文件(&I)...", "分割字幕文件", "AutoSub", 0, G, "", false, true},
    {Action_3DSub, "生成/编辑3D字幕...", "生成3D字幕...", "M3DSub", 2, G, "", false, true},
    {Action_2DSub, "还原为2D字幕", "还原为2D字幕", "M3DSub", 2, G, "", false, true},
    {Action_DVTimeSubtitle, "DV视频时间码...", "DV时间码", "FileAdvMenu", 0, G, "", false, true},
    {Action_Exit, "退出(&X)", "退出 Lumetra", "FileAdvMenu", 0, G, "", false, true},
    // Edit menu
    {Action_Undo, "撤销(&U)", "撤销", "EditAdvMenu", 0, G, "Ctrl+Z", false, true},
    {Action_Redo, "重复(&R)", "重复", "EditAdvMenu", 0, G, "Shift+Ctrl+Z", false, true},
    {Action_Cut, "剪切字幕(&T)", "剪切字幕", "EditAdvMenu", 0, G, "Ctrl+X", false, true},
    {Action_Copy, "复制字幕(&C)", "复制字幕", "EditAdvMenu", 0, G, "Ctrl+C", false, true},
    {Action_Paste, "粘贴字幕(&P)", "粘贴字幕", "EditAdvMenu", 0, G, "Ctrl+V", false, true},
    {Action_PasteTime, "粘贴时间轴", "粘贴时间轴", "EditAdvMenu", 0, G, "", false, true},
    {Action_PasteText, "粘贴字幕文本", "粘贴字幕文本", "EditAdvMenu", 0, G, "", false, true},
    {Action_Insert, "向前插入空字幕(&I)", "向前插入空字幕", "EditAdvMenu", 1, G, "Ins", false, true},
    {Action_Append, "向后插入空字幕(&B)", "向后插入空字幕", "EditAdvMenu", 1, G, "", false, true},
    {Action_Erase, "删除字幕(&D)", "删除所选字幕", "EditAdvMenu", 1, G, "Del", false, true},
    {Action_ClearSelAll, "清空所选字幕文本", "清空所选字幕文本", "EditAdvMenu", 1, G, "", false, true},
    {Action_ClearTimeList, "清空所选字幕时间轴", "清空所选字幕时间轴", "EditAdvMenu", 1, G, "", false, true},
    {Action_DelNullLine, "删除所选各条空行(&N)", "删除所选各条空行", "EditAdvMenu", 1, G, "", false, true},
    {Action_Separate, "拆分本条字幕(&D)...", "拆分本条字幕", "EditAdvMenu", 0, G, "", false, true},
    {Action_Merge, "合并所选字幕(&M)", "合并所选字幕", "EditAdvMenu", 0, G, "", false, true},
    {Action_SelectAll, "全选(&A)", "全选", "EditAdvMenu", 1, G, "Ctrl+A", false, true},
    {Action_ReSelAll, "反选", "反选", "EditAdvMenu", 1, G, "Shift+Ctrl+A", false, true},
    {Action_SelScaleChange, "缩放所选区域时间轴(&S)...", "缩放所选区域时间轴", "EditAdvMenu", 0, G, "", false, true},
    {Action_ChangeShowTime, "改变所选各条显示时间(&C)...", "改变所选各条显示时间...", "EditAdvMenu", 1, G, "", false, true},
    {Action_ChangeFps, "帧率转换(&F)...", "帧率转换...", "EditAdvMenu", 1, G, "", false, true},
    {Action_SortForTime, "按时间轴排序(&S)", "按时间轴排序", "EditAdvMenu", 1, G, "", false, true},
    {Action_NoOver, "消除所选区间字幕重叠...", "消除所选区间字幕重叠...", "EditAdvMenu", 1, G, "", false, true},
    {Action_MergeOver, "合并重叠各条字幕...", "合并重叠各条字幕...", "EditAdvMenu", 1, G, "", false, true},
    // Time-line tool bar (the update functions put TimeStep into the hints)
    {Action_IncShowTime, "增加显示时间", "增加显示时间", "GetTimeAdvToolBar", 0, G, "", false, true},
    {Action_DecShowTime, "减少显示时间", "减少显示时间", "GetTimeAdvToolBar", 0, G, "", false, true},
    {Action_IncHideTime, "增加消隐时间", "增加消隐时间", "GetTimeAdvToolBar", 0, G, "", false, true},
    {Action_DecHideTime, "减少消隐时间", "减少消隐时间", "GetTimeAdvToolBar", 0, G, "", false, true},
    // Find menu
    {Action_GotoLast, "上一个(&B)", "查找上一个", "SearchJumpAdvSub", 0, G, "F2", false, true},
    {Action_GotoNext, "下一个(&N)", "查找下一个", "SearchJumpAdvSub", 0, G, "F3", false, true},
    {Action_GotoAll, "全选(&A)", "查找全部", "SearchJumpAdvSub", 0, G, "", false, true},
    {Action_FindInSelected, "仅在所选行　查找/替换", "仅在所选行　查找/替换", "FindAdvMenu", 1, G, "", false, true},
    {Action_Find, "查找(&F)...", "查找", "FindAdvMenu", 0, G, "Ctrl+F", false, true},
    {Action_FindNext, "查找下一个", "查找下一个", "FindDialogBox", 0, G, "", false, true},
    {Action_SearchCn, "纯中文字幕(&N)", "查找纯中文字幕", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_SearchEn, "纯外文字幕(&E)", "查找纯外文字幕", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_SearchMix, "混合文字幕(&M)...", "查找并处理混合文字幕", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_SearchNoDouble, "非双语字幕", "查找非双语字幕", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_SearchBreak, "无文本字幕(&B)", "查找无文本字幕", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_SearchNull, "空白字幕条(&N)", "查找空白字幕条", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_SearchTooLong, "超长字幕行(&L)...", "查找并处理超长字幕行...", "SearchSubTitleAdvSub", 1, G, "", false, true},
    {Action_CheckZero, "字幕持续时间(&Z)...", "字幕持续时间", "CheckErrorTimeAdvSub", 0, G, "", false, true},
    {Action_Checkinterval, "两条字幕间隔(&I)...", "两条字幕间隔", "CheckErrorTimeAdvSub", 0, G, "", false, true},
    {Action_CheckDup, "重叠显示字幕(&D)", "查找全文中重叠显示字幕", "CheckErrorTimeAdvSub", 0, G, "", false, true},
    {Action_CheckOverlap, "与本条重叠字幕", "查找与本条重叠字幕", "CheckErrorTimeAdvSub", 0, G, "", false, true},
    {Action_CheckCross, "非顺序时间轴(&C)", "查找非顺序时间轴", "CheckErrorTimeAdvSub", 0, G, "", false, true},
    {Action_SearchScript, "对话事件字段(&D)...", "查找/替换对话行字段", "FindAdvMenu", 0, G, "", false, true},
    {Action_SearchErrStyle, "未定义样式(&F)", "查找未定义样式", "FindAdvMenu", 1, G, "", false, true},
    {Action_Replace, "替换(&R)...", "替换", "FindAdvMenu", 0, G, "Ctrl+R", false, true},
    {Action_BatchReplace, "批量替换(&B)...", "批量替换...", "FindAdvMenu", 2, G, "", false, true},
    {Action_GotoTime, "跳转到指定时间(&T)...", "跳转到指定时间", "FindAdvMenu", 0, G, "Ctrl+T", false, true},
    {Action_GotoRow, "跳转到指定序号(&N)...", "跳转到指定序号", "FindAdvMenu", 0, G, "Ctrl+L", false, true},
    {Action_GotoLastSel, "跳转到上一所选字幕", "跳转到上一所选字幕", "FindAdvMenu", 0, G, "Ctrl+F2", false, true},
    {Action_GotoNextSel, "跳转到下一所选字幕", "跳转到下一所选字幕", "FindAdvMenu", 0, G, "Ctrl+F3", false, true},
    // View menu (check marks: the defaults of the settings)
    {Action_ViewStatusBar, "状态栏(&S)", "显示状态栏", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ViewLineNum, "序　号(&N)", "显示序号", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ViewTimes, "时间轴(&I)", "显示时间轴", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ViewListLines, "表格线(&L)", "显示表格线", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ViewNullTime, "空时间轴(&N)", "显示空时间轴", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ViewOverlap, "重叠时间轴", "标识重叠时间轴", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ViewScriptCmd, "风格覆盖代码", "显示风格覆盖代码", "ViewAdvMenu", 0, G, "", true, true},
    {Action_IndexBold, "本条粗体(&B)", "本条字幕粗体显示", "ViewAdvMenu", 0, G, "", true, true},
    {Action_ShowTimeString, "显示毫秒", "显示毫秒", "ViewAdvMenu", 0, G, "", false, true},
    {Action_SplitterV, "横向分隔窗口", "横向分隔窗口", "ViewAdvMenu", 0, G, "", false, true},
    {Action_MovieEditor, "播放/编辑窗口", "播放编辑", "ViewAdvMenu", 0, G, "", true, true},
    {Action_Scroll, "水平滚动条", "水平滚动条", "ViewAdvMenu", 0, G, "", true, true},
    {Action_LockFloatToolBar, "悬浮窗跟随", "悬浮窗跟随", "ViewAdvMenu", 0, G, "", true, true},
    {Action_StatusBarHint, "溢出提示框", "溢出提示框", "ViewAdvMenu", 0, G, "", false, true},
    {Action_ShowSubtitleFile, "目标文件代码...", "查看源代码", "ViewAdvMenu", 0, G, "", false, true},
    {Action_Option, "选项(&O)...", "设置选项", "ViewAdvMenu", 0, G, "", false, true},
    // Pop-up menus of the entry list and of the text editor
    {Action_TabLineColor, "表格线颜色...", "浏览窗表格线颜色", "BrowAdvPopupMenu", 0, G, "", false, true},
    {Action_ViewFont, "字体...", "浏览窗字体", "BrowAdvPopupMenu", 0, G, "", false, true},
    {Action_ViewBackColor, "背景色...", "浏览窗背景色", "BrowAdvPopupMenu", 0, G, "", false, true},
    {Action_EditFont, "字体...", "编辑窗字体", "EditorAdvPopupMenu", 0, G, "", false, true},
    {Action_EditBackColor, "背景色...", "编辑窗背景色", "EditorAdvPopupMenu", 0, G, "", false, true},
    // Format menu
    {Action_ScriptEdit, "脚本配置(&P)...", "脚本配置...", "FormatAdvMenu", 2, G, "", false, true},
    {Action_ScriptCmd, "样式编辑(&M)...", "样式编辑", "FormatAdvMenu", 0, G, "", false, true},
    {Action_Effect, "滚动效果编辑(&E)...", "滚动效果编辑", "FormatAdvMenu", 0, G, "", false, true},
    {Action_ModifyCmd, "编辑风格覆盖代码(&T)...", "编辑风格覆盖代码", "FormatAdvMenu", 0, G, "", false, true},
    {Action_MoveSel, "平移及缩放所选行", "平移及缩放所选行", "FormatAdvMenu", 0, G, "", false, true},
    {Action_DelScriptCmd, "删除风格覆盖代码(&D)", "删除风格覆盖代码", "FormatAdvMenu", 1, G, "Ctrl+Del", false, true},
    {Action_ASSDraw3, "用 ASSDraw3 绘图", "用 ASSDraw3 绘图", "FormatAdvMenu", 0, G, "", false, true},
    {Action_MakeTemplate, "生成ASS模板", "生成ASS模板", "TemplateAdvSub", 0, G, "", false, true},
    {Action_ViewTemplate, "修改ASS模板 ", "修改ASS模板 ", "TemplateAdvSub", 0, G, "", false, true},
    {Action_ApplyTemplate, "应用ASS模板", "应用ASS模板", "TemplateAdvSub", 2, G, "", false, true},
    {Action_HardCr, "使用换行符(&H)", "使用换行符", "FormatAdvMenu", 1, G, "", true, true},
    {Action_SoftCr, "使用软换行符(&S)", "使用软换行符", "FormatAdvMenu", 1, G, "", false, true},
    {Action_HardBar, "使用空格符(&N)", "使用空格符", "FormatAdvMenu", 1, G, "", false, true},
    {Action_LeftAlign, "对齐对话行", "■对齐对话行", "FormatAdvMenu", 1, G, "", false, true},
    {Action_MergeDialog, "合并对话行", "■合并对话行", "FormatAdvMenu", 1, G, "", false, true},
    {Action_LrcIDtags, "LRC 标识标签配置...", "LRC 标签配置", "FormatAdvMenu", 0, G, "", false, true},
    {Action_LrcScriTagsCode, "LRC 预览风格编辑...", "LRC 预览风格", "FormatAdvMenu", 0, G, "", false, true},
    {Action_KalaOk, "录入演唱进度...", "录入演唱进度", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_KalaOKSecStyle, "演唱进度填充方式...", "演唱进度填充方式", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_KalaOkStyle, "整体布局编辑...", "Karaoke整体布局", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_KalaOKSecTime, "背景字幕提前时间...", "Karaoke背景字幕提前时间", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_KalaOKCountDown, "在所选行插入提示行...", "加入开始演唱提示", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_EditCountDown, "编辑全文演唱提示行...", "编辑全文演唱提示行", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_DelCountDown, "删除全文演唱提示行", "删除全文演唱提示行", "KalaOkStyleSub", 1, G, "", false, true},
    {Action_KalaOKSwitchUpDown, "反转所选上下行", "反转所选 Kalaoke 字幕上下行", "KalaOkStyleSub", 0, G, "", false, true},
    {Action_KalaOkCancel, "还原为普通字幕", "还原为普通字幕", "KalaOkStyleSub", 0, G, "", false, true},
    // Language menu
    {Action_S2T, "转换为繁体(&T)", "转换为繁体", "ChineseTransSub", 1, G, "", false, true},
    {Action_T2S, "转换为简体(&S)", "转换为简体", "ChineseTransSub", 1, G, "", false, true},
    {Action_CnMarks, "规范中文行标点(&P)", "规范中文行标点", "BiaodianSub", 0, G, "", false, true},
    {Action_Half2Full, "半角字符转全角(&F)", "所选字幕条半角转全角", "BiaodianSub", 1, G, "", false, true},
    {Action_Full2Half, "全角字符转半角(&H)", "所选字幕条全角转半角", "BiaodianSub", 1, G, "", false, true},
    {Action_IgnoreFullWidth, "忽略外文中全角标点", "■忽略外文中全角标点", "BiaodianSub", 1, G, "", true, true},
    {Action_SepDblLang, "单条双语字幕转双条(&S)", "单条双语字幕转双条", "DubLanSub", 1, G, "", false, true},
    {Action_MerDblLang, "双条双语字幕转单条(&M)", "双条双语字幕转单条", "DubLanSub", 1, G, "", false, true},
    {Action_SetCnUp, "中文字幕在上(&C)", "双语字幕中文字幕在上", "ChangeLanguageAdvSub", 1, G, "", false, true},
    {Action_SetEnUp, "外文字幕在上(&E)", "双语字幕外文字幕在上", "ChangeLanguageAdvSub", 1, G, "", false, true},
    {Action_SwapLanguage, "上下相互交换(&W)", "双语字幕上下相互交换", "ChangeLanguageAdvSub", 1, G, "", false, true},
    {Action_ClearSelCn, "清空所选各条中文行(&N)", "清空所选条中文行", "DubLanSub", 1, G, "", false, true},
    {Action_ClearSelEn, "清空所选各条外文行(&E)", "清空所选条外文行", "DubLanSub", 1, G, "", false, true},
    {Action_ClearOnlyCn, "清空所选各条纯中文字幕", "清空所选纯中文字幕条", "DubLanSub", 1, G, "", false, true},
    {Action_ClearOnlyEn, "清空所选各条纯外文字幕", "清空所选纯外文字幕条", "DubLanSub", 1, G, "", false, true},
    {Action_CheckDoubleLanguage, "校准未匹配双语字幕(&M)...", "校准未匹配双语字幕", "DubLanSub", 0, G, "", false, true},
    {Action_AutoBilingual, "自动合成双语字幕(&A)...", "自动合成双语字幕", "BilingualComSub", 0, G, "", false, true},
    {Action_ManualBilingul, "人工匹配当前双语字幕(&M)...", "匹配当前双语字幕", "BilingualComSub", 0, G, "", false, true},
    // Video menu
    {Action_Play, "播放关联影片(&O)", "播放关联影片", "VideoAdvMenu", 0, G, "Ctrl+Q", false, true},
    {Action_PlayHere, "从本条开始播放", "从本条开始播放", "VideoAdvMenu", 0, G, "Ctrl+H", false, true},
    {Action_LoadVideo, "打开指定影片(&M)...", "打开指定影片", "VideoAdvMenu", 0, G, "Ctrl+O", false, true},
    {Action_LoadDVDBD, "打开 DVD/BD 光盘(&L)...", "打开 DVD/BD 光盘", "VideoAdvMenu", 0, G, "Ctrl+D", false, true},
    {Action_Preview, "打开预览视频", "打开预览视频", "VideoAdvMenu", 0, G, "Ctrl+P", false, true},
    {Action_TimesInput, "录入时间轴(&T)", "播放影片录入时间轴", "VideoAdvMenu", 0, G, "", false, true},
    {Action_ShowTime, "播放时间为显示时间", "播放时间为显示时间", "VideoAdvMenu", 0, G, "F8", false, true},
    {Action_HideTime, "播放时间为消隐时间", "播放时间为消隐时间", "VideoAdvMenu", 0, G, "F9", false, true},
    {Action_PlayLine, "播放当前行", "播放音视频校正时间", "VideoAdvMenu", 0, G, "", false, true},
    {Action_MPCOptions, "mpv选项...", "mpv选项", "VideoAdvMenu", 0, G, "O", false, true},
    {Action_EnableInternalFilters, "启用mpv内部滤镜", "启用mpv内部滤镜", "VideoAdvMenu", 0, G, "", false, true},
    {Action_DisableInternalFilters, "禁用mpv内部滤镜", "禁用mpv内部滤镜", "VideoAdvMenu", 0, G, "", false, true},
    {Action_DisableInternalSubtitles, "忽略内嵌字幕", "忽略内嵌字幕", "VideoAdvMenu", 0, G, "", true, true},
    {Action_MideaProperties, "媒体文件属性", "媒体文件属性", "VideoAdvMenu", 0, G, "", false, true},
    // Time calibration panel
    {Action_SubsequentSubtext, "以本条为准按原时间间隔校准后续字幕", "以本条为准按原时间间隔校准后续字幕", "TimeCheckGroupBox", 0, G, "", false, true},
    {Action_AllSubtext, "以本条为准按原时间间隔校准所有字幕", "以本条为准按原时间间隔校准所有字幕", "TimeCheckGroupBox", 0, G, "", false, true},
    {Action_SelectSubtext, "以本条为准按原时间间隔校准所选区间", "以本条为准按原时间间隔校准所选区间", "TimeCheckGroupBox", 0, G, "", false, true},
    {Action_ThisSubtext, "编辑本条时间轴或播放影片录入时间轴", "编辑本条时间轴或播放影片录入时间轴", "TimeCheckGroupBox", 0, G, "", true, true},
    {Action_ExecCheck, "执行校准", "执行校准", "TimeCheckGroupBox", 0, G, "", false, true},
    {Action_AutoExecCheck, "自动校准并换行", "自动执行校准并换行", "TimeCheckGroupBox", 0, G, "", false, true},
    {Action_LockShowTime, "锁定", "锁定本条持续时间", "TimeCheckGroupBox", 0, G, "", false, true},
    // Help menu
    {Action_Help, "查看帮助(&T)", "查看帮助", "HelpAdvMenu", 0, G, "", false, true},
    {Action_CheckUpdate, "检查更新(&U)", "检查更新", "HelpAdvMenu", 0, G, "", false, true},
    {Action_Uninstall, "卸载(&U)", "卸载", "HelpAdvMenu", 0, G, "", false, true},
    {Action_About, "关于(&A)...", "关于", "HelpAdvMenu", 0, G, "", false, true},
    // File associations (mirrored by the options dialog)
    {Action_SrtAssociated, "*.srt", "SRT文件关联及预览", "OptionsAssociation", 0, G, "", false, true},
    {Action_SsaAssociated, "*.ssa", "SSA文件关联及预览", "OptionsAssociation", 0, G, "", false, true},
    {Action_AssAssociated, "*.ass", "ASS文件关联及预览", "OptionsAssociation", 0, G, "", false, true},
    {Action_LrcAssociated, "*.lrc", "LRC文件关联及预览", "OptionsAssociation", 0, G, "", false, true},

    // ---- the Editor list: the entry text editor --------------------------------
    {Action_EditApplly, "应用修改", "应用修改到本条字幕", "EditorAdvPopupMenu", 0, E, "Shift+Enter", false, true},
    {Action_EditUndo, "撤销(&U)", "撤销", "EditorAdvPopupMenu", 0, E, "Ctrl+Z", false, true},
    {Action_EditRedo, "重复(&R)", "重复", "EditorAdvPopupMenu", 0, E, "Shift+Ctrl+Z", false, true},
    {Action_EditCut, "剪切(&X)", "剪切", "EditorAdvPopupMenu", 0, E, "Ctrl+X", false, true},
    {Action_EditCopy, "复制(&C)", "复制", "EditorAdvPopupMenu", 0, E, "Ctrl+C", false, true},
    {Action_EditPaste, "粘贴(&P)", "粘贴", "EditorAdvPopupMenu", 0, E, "Ctrl+V", false, true},
    {Action_EditErase, "删除(&D)", "删除所选字符", "EditorAdvPopupMenu", 0, E, "", false, true},
    {Action_EditSelAll, "全选(&A)", "全选", "EditorAdvPopupMenu", 0, E, "Ctrl+A", false, true},
    {Action_EditDelCmd, "删除风格覆盖代码(&D)", "删除所选风格覆盖代码", "EditorAdvPopupMenu", 0, E, "Ctrl+Del", false, true},
    {Action_EditSplitCmd, "拆分风格覆盖代码", "拆分风格覆盖代码", "EditorAdvPopupMenu", 0, E, "Ctrl+D", false, true},
    {Action_EditMergeCmd, "合并风格覆盖代码", "合并风格覆盖代码", "EditorAdvPopupMenu", 0, E, "Ctrl+F", false, true},
    {Action_EditorLeft, "左对齐", "左对齐", "EditorAdvPopupMenu", 0, E, "", true, true},
    {Action_EditorRight, "右对齐 ", "右对齐 ", "EditorAdvPopupMenu", 0, E, "", false, true},
    {Action_EditorCenter, "居中", "居中", "EditorAdvPopupMenu", 0, E, "", false, true},
    {Action_EditUp, "上一条首", "上一条首", "SubTitleRichEdit", 0, E, "Ctrl+Up", false, true},
    {Action_EditDown, "下一条首", "下一条首", "SubTitleRichEdit", 0, E, "Ctrl+Down", false, true},
    {Action_EditDownCr, "下一条尾并换行", "下一条尾并换行", "SubTitleRichEdit", 0, E, "Ctrl+Enter", false, true},
    {Action_EditPrompt, "编辑提示", "编辑提示", "SubTitleRichEdit", 0, E, "", false, true},

    // ---- the Movie list: the video area ----------------------------------------
    {Action_Pause, "播放/暂停(&P)", "暂停播放", "VideoAdvMenu", 0, M, "Space", false, true},
    {Action_Skip, "增加播放速率", "增加播放速率", "VideoAdvMenu", 0, M, "Ctrl+Right", false, true},
    {Action_Back, "减少播放速率", "减少播放速率", "VideoAdvMenu", 0, M, "Ctrl+Left", false, true},
    {Action_FrameStep, "逐帧步进", "逐帧步进", "VideoAdvMenu", 0, M, "", false, true},
    {Action_FrameStepBackup, "逐帧后退", "逐帧后退", "VideoAdvMenu", 0, M, "", false, true},
    {Action_goSkip, "快进", "快进", "VideoAdvMenu", 0, M, "", false, true},
    {Action_goBack, "快退", "快退", "VideoAdvMenu", 0, M, "", false, true},
    {Action_SkipLast, "跳至前一条字幕", "跳至前一条字幕", "VideoAdvMenu", 0, M, "Left", false, true},
    {Action_SkipNext, "跳至后一条字幕", "跳至后一条字幕", "VideoAdvMenu", 0, M, "Right", false, true},
    {Action_VolUp, "增加音量", "增加音量", "VideoAdvMenu", 0, M, "Up", false, true},
    {Action_VolDown, "降低音量", "降低音量", "VideoAdvMenu", 0, M, "Down", false, true},
    {Action_NextAudio, "下一条音频轨", "下一条音频轨", "VideoAdvMenu", 0, M, "", false, true},
    {Action_NextSubTitle, "下一个字幕轨", "下一个字幕轨", "VideoAdvMenu", 0, M, "N", false, true},
    {Action_LastSubTitle, "上一个字幕轨", "上一个字幕轨", "VideoAdvMenu", 0, M, "L", false, true},
    {Action_EnableSubtitles, "打开/关闭字幕", "打开/关闭字幕", "VideoAdvMenu", 0, M, "W", false, true},
    {Action_LoadSubTitle, "加载当前字幕", "加载当前字幕", "VideoAdvMenu", 0, M, "T", false, true},
    {Action_NextARPreset, "下一个宽高比例", "下一个宽高比例", "VideoAdvMenu", 0, M, "", false, true},
    {Action_ResetColor, "重置颜色设置", "重置颜色设置", "MovieAdvPopupMenu", 0, M, "", false, true},
    {Action_MovieWindow, "下一个播放窗口", "下一个播放窗口", "VideoAdvMenu", 0, M, "F11", false, true},
    {Action_NewScreen, "悬浮窗播放", "悬浮窗播放", "VideoAdvMenu", 0, M, "", false, true},
    {Action_BackMainForm, "嵌入主窗口", "嵌入主窗口", "VideoAdvMenu", 0, M, "Esc", false, false},
    {Action_FullScreen, "全屏播放", "全屏播放", "VideoAdvMenu", 0, M, "", false, true},
    {Action_ExitFullScr, "返回悬浮窗", "返回悬浮窗", "VideoAdvMenu", 0, M, "", false, false},
    {Action_ShowPlayTrack, "显示进度条", "显示进度条", "VideoAdvMenu", 0, M, "P", false, false},
    {Action_ShowOSD, "显示视频信息", "显示视频信息", "VideoAdvMenu", 0, M, "I", true, true},
    {Action_TraceTime, "本条与影片关联(&T)", "关闭本条与播放时刻同步", "VideoAdvMenu", 0, M, "", true, true},
    {Action_GotoPlay, "跳转后播放", "跳转后播放", "VideoAdvMenu", 0, M, "", true, true},
};
// clang-format on

// The rows stand in the order of their ids, one row per id.
constexpr bool RowsFollowIds()
{
    // Walks the rows with a counter that must match each id. If the first two rows were swapped,
    // the first would hold id 1 against counter 0 and the result would be false. A repeated row
    // fails in the same way, because its id is lower than the position it stands at, and so does a
    // row left out in the middle, because the next id is then too high.
    int i = 0;
    for (const Row& r : kRows) {
        if (int(r.Id) != i++)
            return false;
    }
    // Catches what the loop cannot see: rows missing at the end. With the last row gone each
    // comparison still holds, but i stops at ActionIdCount - 1.
    return i == ActionIdCount;
}
// Makes a mismatch a compile error. A new action thus needs its list entry and its row at the same
// position before the program builds again.
static_assert(RowsFollowIds(), "the action records and editor/ActionIds.h are out of step");

// Decodes a literal of the tables. The compiler must store narrow literals as UTF-8; with another
// execution character set the Chinese captions and hints would come out garbled.
QString U(const char* S)
{
    return QString::fromUtf8(S);
}

// The actions shown with a check mark: options and mutually exclusive choices.
bool IsCheckAction(ActionId Id)
{
    // Holds independent switches such as Action_ViewTimes beside choices such as Action_HardCr,
    // Action_SoftCr and Action_HardBar, of which only the first starts checked. Nothing here
    // enforces that only one of a group is checked; the list decides no more than whether a record
    // is checkable.
    static const ActionId ids[] = {
        Action_ViewStatusBar, Action_ViewLineNum, Action_ViewTimes, Action_ViewListLines,
        Action_ViewNullTime, Action_ViewOverlap, Action_ViewScriptCmd, Action_IndexBold,
        Action_ShowTimeString, Action_SplitterV, Action_MovieEditor, Action_Scroll,
        Action_LockFloatToolBar, Action_StatusBarHint, Action_HardCr, Action_SoftCr, Action_HardBar,
        Action_LeftAlign, Action_MergeDialog, Action_IgnoreFullWidth, Action_FindInSelected,
        Action_SubsequentSubtext, Action_AllSubtext, Action_SelectSubtext, Action_ThisSubtext,
        Action_AutoExecCheck, Action_LockShowTime, Action_EditorLeft, Action_EditorRight,
        Action_EditorCenter, Action_Pause, Action_ShowPlayTrack, Action_ShowOSD, Action_TraceTime,
        Action_GotoPlay, Action_DisableInternalSubtitles, Action_SrtAssociated, Action_SsaAssociated,
        Action_AssAssociated, Action_LrcAssociated};
    // A linear search is enough, as it runs once per row while the records are added.
    return std::find(std::begin(ids), std::end(ids), Id) != std::end(ids);
}

// Takes strings and not ids, because a menu list mixes action names with submenu names and "-". A
// misspelt name therefore compiles and only fails when somebody looks it up.
QStringList Items(std::initializer_list<const char*> Names)
{
    QStringList r;
    for (const char* n : Names)
        r.append(U(n));
    return r;
}

// Starts from ids, so a misspelt action does not compile. The order of the ids is kept in the
// result.
QStringList Names(std::initializer_list<ActionId> Ids)
{
    QStringList r;
    for (ActionId id : Ids)
        r.append(ActionName(id));
    return r;
}

} // namespace

// Adds one record per row in id order, the General rows first, then Editor and Movie. All go into
// the same table, which is not cleared here; the List field tells them apart afterwards.
void AddMainActionRecords(ActionTable& Table)
{
    for (const Row& r : kRows) {
        // A new record for each row, so no value carries over from the row before, and fields not
        // set below keep the defaults of Action.
        Action a;
        // Derived from the id and not stored in the row, so name and id cannot drift apart.
        a.Name = ActionName(r.Id);
        a.Caption = U(r.Caption);
        a.Hint = U(r.Hint);
        a.Category = U(r.Category);
        a.Tag = r.Tag;
        a.List = r.List;
        // The starting value only. BuiltInShortCut reads kRows and not the table, so the default
        // can still be found after this field has been changed.
        a.ShortCut = U(r.ShortCut);
        a.Checked = r.Checked;
        a.Checkable = IsCheckAction(r.Id);
        a.Visible = r.Visible;
        Table.Add(a);
    }
}

// Gives "Ctrl+Z" for "Action_Undo" and an empty string for "Action_Append", which has no shortcut.
// An unknown name also gives an empty string, so a caller who must tell the two apart has to ask
// ActionIdOf first.
QString BuiltInShortCut(const QString& Name)
{
    // The map is filled once, on the first call, by a lambda that runs at once; later calls only
    // look up. Names are distinct because each id has one row, so no insert replaces an earlier
    // one.
    static const QHash<QString, QString> shortcuts = [] {
        QHash<QString, QString> h;
        for (const Row& r : kRows)
            h.insert(ActionName(r.Id), U(r.ShortCut));
        return h;
    }();
    return shortcuts.value(Name);
}

// The names come from rows of the General list. Having a built-in shortcut is no condition for
// being here: Action_SaveAs and Action_HardCr have none. The reference stays valid until the
// program ends.
const QStringList& GlobalActionNames()
{
    static const QStringList names = Names(
        {Action_Save, Action_SaveAs, Action_ShowTime, Action_HideTime, Action_GotoLast,
         Action_GotoNext, Action_Find, Action_Replace, Action_GotoTime, Action_GotoRow,
         Action_GotoLastSel, Action_GotoNextSel, Action_HardCr, Action_SoftCr, Action_HardBar,
         Action_LeftAlign, Action_MergeDialog});
    return names;
}

// A flat list that describes a tree. A submenu appears twice: its name among the parent's items
// fixes its position, and its own record, with Parent set, holds its caption and items; both must
// change together. An empty Parent means a menu of the bar or, with Popup true, a pop-up menu.
// Parents come before their submenus, so a parent's items name records that follow later in the
// list. In the item lists "-" stands between groups.
const QList<MenuRecord>& MainMenuLayout()
{
    static const QList<MenuRecord> menus = [] {
        QList<MenuRecord> m;
        // Within this lambda Names is the parameter and hides the function of that name above.
        // Popup defaults to false, so only the pop-up menus pass a value for it.
        auto add = [&m](const char* Name, const char* Parent, const char* Caption,
                        std::initializer_list<const char*> Names, bool Popup = false) {
            // The values are given by position, so their order has to follow MenuRecord.
            m.append({U(Name), U(Parent), U(Caption), Items(Names), Popup});
        };
        // clang-format off
        add("FileAdvMenu", "", " 文件(&F) ",
            {"NewAdvSub", "Action_Open", "ReOpenAdvSub", "Action_AddFile", "-", "Action_Save",
             "Action_SaveAs", "Action_SaveTo", "-", "InputAdvSub", "OutputAdvSub", "Action_Annex", "-",
             "Action_Batch", "AutoSub", "M3DSub", "Action_DVTimeSubtitle", "-",
             "Action_Exit"});
        // Action_NewDef is not offered here or in another menu of this layout: having a row does
        // not imply having a menu place.
        add("NewAdvSub", "FileAdvMenu", "新建(&N)",
            {"Action_NewSrt", "Action_NewSsa", "Action_NewAss", "Action_NewLrc"});
        // This record, "ViewToolBarAdvSub" and "CodePageAdvSub" have no fixed items. They still
        // need a record for caption and parent, and code that walks the layout has to accept an
        // empty item list.
        add("ReOpenAdvSub", "FileAdvMenu", "重打开(&R)", {});
        add("InputAdvSub", "FileAdvMenu", "导入(&I)",
            {"Action_LoadTimeList", "Action_LoadText", "-", "Action_LoadStyles", "Action_LoadTemplate"});
        add("OutputAdvSub", "FileAdvMenu", "导出(&O)",
            {"Action_SaveText", "-", "Action_SaveStyles", "Action_SaveAsTemplate", "-", "Action_Spp2Pgs",
             "Action_PngSubTitle", "Action_HardSubTitle"});
        add("AutoSub", "FileAdvMenu", "自动(&A)", {"Action_Join", "Action_Exclude"});
        add("M3DSub", "FileAdvMenu", "3D电影字幕", {"Action_3DSub", "Action_2DSub"});

        add("EditAdvMenu", "", " 编辑(&E) ",
            {"Action_Undo", "Action_Redo", "-", "Action_Cut", "Action_Copy", "Action_Paste",
             "Action_PasteTime", "Action_PasteText", "-", "Action_Insert", "Action_Append", "Action_Erase",
             "Action_ClearSelAll", "Action_ClearTimeList", "Action_DelNullLine", "-", "Action_Separate",
             "Action_Merge", "-", "Action_SelectAll", "Action_ReSelAll", "-", "Action_SelScaleChange",
             "Action_ChangeShowTime", "Action_ChangeFps", "Action_SortForTime", "Action_NoOver",
             "Action_MergeOver"});

        add("FindAdvMenu", "", " 查找/替换(&I) ",
            {"SearchJumpAdvSub", "Action_FindInSelected", "Action_Find", "SearchSubTitleAdvSub",
             "CheckErrorTimeAdvSub", "Action_SearchScript", "Action_SearchErrStyle", "Action_Replace",
             "Action_BatchReplace", "-", "Action_GotoTime", "Action_GotoRow", "Action_GotoLastSel",
             "Action_GotoNextSel"});
        add("SearchJumpAdvSub", "FindAdvMenu", "再次查找(&G)",
            {"Action_GotoLast", "Action_GotoNext", "Action_GotoAll"});
        add("SearchSubTitleAdvSub", "FindAdvMenu", "查找字幕文本(&S)",
            {"Action_SearchCn", "Action_SearchEn", "Action_SearchMix", "Action_SearchNoDouble", "-",
             "Action_SearchBreak", "Action_SearchNull", "-", "Action_SearchTooLong"});
        add("CheckErrorTimeAdvSub", "FindAdvMenu", "查找时间轴(&C)",
            {"Action_CheckZero", "Action_Checkinterval", "Action_CheckDup", "Action_CheckOverlap",
             "Action_CheckCross"});

        add("ViewAdvMenu", "", "查看(&V) ",
            {"ViewToolBarAdvSub", "Action_ViewStatusBar", "-", "Action_ViewLineNum", "Action_ViewTimes",
             "Action_ViewListLines", "Action_ViewNullTime", "Action_ViewOverlap", "Action_ViewScriptCmd",
             "Action_IndexBold", "-", "Action_ShowTimeString", "Action_SplitterV", "Action_MovieEditor", "-",
             "Action_Scroll", "Action_LockFloatToolBar", "Action_StatusBarHint", "-",
             "Action_ShowSubtitleFile", "Action_Option"});
        add("ViewToolBarAdvSub", "ViewAdvMenu", "工具栏(&T)", {});

        // The three line-break choices, Action_HardCr, Action_SoftCr and Action_HardBar, form a
        // group of their own between two "-" items. Action_LeftAlign and Action_MergeDialog follow
        // as another group, and both start unchecked.
        add("FormatAdvMenu", "", " 格式(&O) ",
            {"Action_ScriptEdit", "Action_ScriptCmd", "Action_Effect", "TemplateAdvSub", "-",
             "Action_ModifyCmd", "Action_MoveSel", "Action_DelScriptCmd", "Action_ASSDraw3", "-",
             "Action_HardCr", "Action_SoftCr", "Action_HardBar", "-", "Action_LeftAlign",
             "Action_MergeDialog", "-", "Action_LrcIDtags", "Action_LrcScriTagsCode", "-",
             "KalaOkStyleSub"});
        add("TemplateAdvSub", "FormatAdvMenu", "ASS 模板管理",
            {"Action_MakeTemplate", "Action_ViewTemplate", "Action_ApplyTemplate"});
        add("KalaOkStyleSub", "FormatAdvMenu", "Karaoke字幕",
            {"Action_KalaOk", "Action_KalaOKSecStyle", "Action_KalaOkStyle", "Action_KalaOKSecTime", "-",
             "Action_KalaOKCountDown", "Action_EditCountDown", "Action_DelCountDown", "-",
             "Action_KalaOKSwitchUpDown", "Action_KalaOkCancel"});

        add("LanguageAdvMenu", "", " 语言(&L) ",
            {"LanguageSub", "CodePageAdvSub", "-", "ChineseTransSub", "BiaodianSub", "-", "DubLanSub",
             "BilingualComSub"});
        // These three items are neither action names nor menu records of this list. ActionIdOf and
        // FindMenuRecord find nothing for them, so the code that builds the menu must expect such
        // names. The same holds for the five items of "MouseWheelSub".
        add("LanguageSub", "LanguageAdvMenu", "界面语言(&I)",
            {"DefaultSub", "ChineseSimSub", "ChineseTraSub"});
        add("CodePageAdvSub", "LanguageAdvMenu", "指定保存语言(&S)", {});
        add("ChineseTransSub", "LanguageAdvMenu", "简繁转换(&C)", {"Action_S2T", "Action_T2S"});
        add("BiaodianSub", "LanguageAdvMenu", "标点及全半角(&P)",
            {"Action_CnMarks", "Action_Half2Full", "Action_Full2Half", "-", "Action_IgnoreFullWidth"});
        add("DubLanSub", "LanguageAdvMenu", "双语字幕(&B)",
            {"Action_SepDblLang", "Action_MerDblLang", "ChangeLanguageAdvSub", "-", "Action_ClearSelCn",
             "Action_ClearSelEn", "Action_ClearOnlyCn", "Action_ClearOnlyEn", "-",
             "Action_CheckDoubleLanguage"});
        // The only submenu whose parent is itself a submenu: LanguageAdvMenu holds DubLanSub,
        // which holds this one. Code that follows Parent has to be ready for more than one step.
        add("ChangeLanguageAdvSub", "DubLanSub", "双语上下排列(&U)",
            {"Action_SetCnUp", "Action_SetEnUp", "Action_SwapLanguage"});
        add("BilingualComSub", "LanguageAdvMenu", "双语字幕合成(&C)",
            {"Action_AutoBilingual", "Action_ManualBilingul"});

        // Mixes rows of two lists: Action_Play and Action_ShowTime belong to General, Action_Pause
        // and Action_VolUp to Movie. The menu an action stands in therefore says nothing about its
        // ActionList.
        add("VideoAdvMenu", "", " 影片(&M) ",
            {"Action_Play", "Action_PlayHere", "Action_LoadVideo", "Action_LoadDVDBD", "Action_Preview", "-",
             "Action_Pause", "Action_Skip", "Action_Back", "Action_FrameStep", "Action_FrameStepBackup",
             "Action_goSkip", "Action_goBack", "Action_SkipLast", "Action_SkipNext", "-", "Action_VolUp",
             "Action_VolDown", "Action_NextAudio", "Action_NextSubTitle", "Action_LastSubTitle",
             "Action_EnableSubtitles", "Action_LoadSubTitle", "Action_NextARPreset", "-",
             "Action_MovieWindow", "Action_NewScreen", "Action_BackMainForm", "Action_FullScreen",
             "Action_ExitFullScr", "Action_ShowPlayTrack", "-", "Action_TimesInput", "Action_ShowTime",
             "Action_HideTime", "Action_PlayLine", "Action_TraceTime", "Action_GotoPlay", "-",
             "Action_ShowOSD", "Action_DisableInternalSubtitles", "Action_MPCOptions",
             "Action_EnableInternalFilters", "Action_DisableInternalFilters", "Action_MideaProperties"});

        add("HelpAdvMenu", "", " 帮助(&H) ",
            {"Action_Help", "-", "Action_CheckUpdate", "Action_Uninstall", "-", "Action_About"});

        // Pop-up menus.
        add("BrowAdvPopupMenu", "", "",
            {"Action_Cut", "Action_Copy", "Action_Paste", "-", "Action_Insert", "Action_Append",
             "Action_Erase", "-", "Action_SelectAll", "Action_ReSelAll", "-", "Action_ViewFont",
             "Action_ViewBackColor", "Action_TabLineColor"}, true);
        // Joins Editor rows with General ones such as Action_ModifyCmd, Action_EditFont and
        // Action_ShowSubtitleFile. The Editor rows of category "SubTitleRichEdit", such as
        // Action_EditUp, are in no menu.
        add("EditorAdvPopupMenu", "", "",
            {"Action_EditApplly", "-", "Action_EditUndo", "Action_EditRedo", "-", "Action_EditCut",
             "Action_EditCopy", "Action_EditPaste", "Action_EditErase", "-", "Action_EditSelAll", "-",
             "Action_ModifyCmd", "Action_EditDelCmd", "Action_EditSplitCmd", "Action_EditMergeCmd", "-",
             "Action_EditorLeft", "Action_EditorRight", "Action_EditorCenter", "-", "Action_EditFont",
             "Action_EditBackColor", "-", "Action_ShowSubtitleFile"}, true);
        // Repeats items of "VideoAdvMenu"; an action may stand in several menus, so a change of
        // its state has to show in each of them.
        add("MovieAdvPopupMenu", "", "",
            {"Action_Pause", "Action_SkipLast", "Action_SkipNext", "-", "Action_NextAudio",
             "Action_NextSubTitle", "Action_EnableSubtitles", "Action_NextARPreset", "MouseWheelSub",
             "Action_ResetColor", "-", "Action_MovieWindow", "Action_NewScreen", "Action_BackMainForm",
             "Action_FullScreen", "Action_ExitFullScr", "Action_ShowPlayTrack"}, true);
        // Both actions also stand in "FormatAdvMenu", and no row uses this menu's name as its
        // category.
        add("EffectAdvPopupMenu", "", "", {"Action_ScriptCmd", "Action_Effect"}, true);
        // What the wheel over the film changes (one choice of five).
        add("MouseWheelSub", "MovieAdvPopupMenu", "鼠标滚轮控制",
            {"WheelVolume", "WheelBrightness", "WheelContrast", "WheelHue", "WheelSaturation"});
        // clang-format on
        return m;
    }();
    return menus;
}

// Finds a record by its exact name, case included. It can tell a submenu from other items:
// "AutoSub" gives its record, while "Action_Open" and "-" give a null pointer, which callers must
// test for. The record belongs to the layout, so the caller must not delete it.
const MenuRecord* FindMenuRecord(const QString& Name)
{
    // The address of m may leave the function only because MainMenuLayout returns a reference to a
    // static list. If it returned a copy, the pointer would dangle.
    for (const MenuRecord& m : MainMenuLayout())
        if (m.Name == Name)
            return &m;
    return nullptr;
}
