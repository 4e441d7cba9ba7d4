// Rescaling a script to another resolution (PlayResX x PlayResY): style
// lines of the head, single style records and the override tags of entry
// texts. Horizontal quantities follow the width ratio (xScale = new PlayResX
// / old PlayResX), vertical ones and font sizes the height ratio (yScale);
// borders and shadows follow the height ratio only when the head says
// ScaledBorderAndShadow. A factor that is not above 0 (a resolution of 0 from
// a dialog, a template or the settings) is refused: nothing changes.
#pragma once

#include "script/Style.h"

#include <QString>
#include <QStringList>

class Document;

// The head's ScaledBorderAndShadow value.
bool ScaledBorderAndShadowOf(const QStringList& HeadList);

// One "Style:" line of ScriptType ("v4.00" or "v4.00+"; other types are left
// alone) rescaled: the font size rounded to an integer (halves to even),
// the rest with up to three decimals.
QString StyleLineScale(float xScale, float yScale, const QString& ScriptType,
                       const QString& StyleLine, bool ScaledBorderAndShadow);
// Every style line of HeadList (only the one named sName when sName is not
// empty) rescaled. Nothing when both factors are 1 or either is above 100.
void ScaleScriptHeadStyles(QStringList& HeadList, float xScale, float yScale,
                           const QString& ScriptType, const QString& sName);
void ScaleScriptHeadStyles(Document& Doc, float xScale, float yScale, const QString& ScriptType,
                           const QString& sName);

// S moved from its own resolution (S.PlayResX x S.PlayResY) to PlayResX x
// PlayResY: font size, spacing, margins, and border and shadow when the head
// scales them; the resolution fields become the targets. S unchanged when it
// is bound to no resolution (1 x 1) or already has the target.
TStyle ScaleStyle(const TStyle& S, int PlayResX, int PlayResY, bool ScaledBorderAndShadow);
// The same with the ScaledBorderAndShadow of Doc's head.
TStyle ScaleStyle(const Document& Doc, const TStyle& S, int PlayResX, int PlayResY);

// The override tags of one entry text rescaled: \fs (rounded), \fsp, \pbo,
// the points of \pos, \org, \clip and \move (not its times), drawings, and
// \bord, \xbord, \ybord, \blur, \shad, \xshad, \yshad when the head scales
// borders and shadows. With AgainCheck nothing happens when both factors are
// 1, either is above 50 or the text has no tags.
QString ScriptCmdScaleSubTitle(const QString& SubTitle, float xScale, float yScale,
                               bool AgainCheck, bool ScaledBorderAndShadow);
QString ScriptCmdScaleSubTitle(const Document& Doc, const QString& SubTitle, float xScale,
                               float yScale, bool AgainCheck);

// The tags of every entry of Doc rescaled. Afterwards exactly the changed
// entries are selected (the selection is left alone when none changes) and
// the list's top row is kept; the answer is their number. Nothing (0) when
// both factors are 1 or either is above 50.
int ScriptCmdScale(Document& Doc, float xScale, float yScale);
