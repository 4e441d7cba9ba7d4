// The karaoke sub-menu names its layout command by whether the layout's two
// styles (KalaOkUpLine and KalaOkDownLine) are in the document already.
#pragma once

class Editor;

// Run when the sub-menu opens: the caption of Action_KalaOkStyle becomes
// "编辑整体布局..." or "设置整体布局..." (in the interface language).
void KalaOkStyleSubClick(Editor& Ed);
