// The window's side of an editor, one small interface per concern. The
// composition root hands them to the editor once; a null pointer keeps the
// headless answer of that concern (dialogs cancelled, questions answered no).
#pragma once

class BatchToolHost;
class BilingualToolHost;
class EditorHost;
class EntryEditorHost;
class FileCommandHost;
class PlayerToolHost;
class ScriptToolHost;
class SearchToolHost;
class ShellHost;
class TimeToolHost;
class TimingToolHost;
class VideoWindowHost;

struct EditorHosts {
    EditorHost* Window = nullptr;         // time input, focus, player state, progress (core/EditorHost.h)
    ShellHost* Shell = nullptr;           // tool window, pages, help (editor/ShellHost.h)
    FileCommandHost* Files = nullptr;     // open/save dialogs, clipboard, source view (editor/FileCommandHost.h)
    TimeToolHost* TimeTools = nullptr;    // retime, timeline and part-file dialogs (editor/TimeToolHost.h)
    ScriptToolHost* ScriptTools = nullptr; // script head, template, attachment and style-file dialogs
    SearchToolHost* SearchTools = nullptr; // questions of the content searches (editor/SearchToolHost.h)
    TimingToolHost* TimingTools = nullptr; // film for timing, karaoke recorder, fill style, lead-in (editor/TimingToolHost.h)
    BilingualToolHost* BilingualTools = nullptr; // bilingual prompts and dialogs (editor/BilingualToolHost.h)
    // The floating and full-screen film windows (editor/VideoWindows.h);
    // none: the window commands do nothing.
    VideoWindowHost* VideoWindows = nullptr;
    BatchToolHost* BatchTools = nullptr;  // command-list editor, batch replace dialog (editor/BatchToolHost.h)
    // The pane that edits the current entry's text (editor/EntryEditorHost.h).
    EntryEditorHost* EntryEditor = nullptr;
    PlayerToolHost* PlayerTools = nullptr; // play tab, film properties, export dialogs (editor/PlayerToolHost.h)
};
