/*
 * Ties the bilingual menu's action ids to the functions that do the work, some with a second
 * callback that sets whether the action is enabled.
 */
#include "commands/bilingual/BilingualCommands.h"

#include "commands/bilingual/AutoBilingual.h"
#include "commands/bilingual/BilingualForms.h"
#include "commands/bilingual/Calibration.h"
#include "commands/bilingual/ChineseConversion.h"
#include "commands/bilingual/LanguageOrder.h"
#include "commands/bilingual/ManualBilingual.h"
#include "editor/Editor.h"

// The lambdas keep a reference to Ed, so Ed must outlive the bindings and stay at its address.
void RegisterBilingualCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    // Shared by the commands that need selected entries; it counts the selection anew on each
    // call.
    const auto selection = [&Ed](Action& A) { A.Enabled = Ed.Doc.Selection.SelCount() > 0; };
    // True makes the conversion record its own undo step and report the result, as no caller does
    // so here.
    t.Bind(ActionId::Action_SepDblLang, [&Ed] { SingleToDouble(Ed, true); });
    t.Bind(ActionId::Action_MerDblLang, [&Ed] { DoubleToSingle(Ed, true); });
    t.Bind(ActionId::Action_SetCnUp, [&Ed] { SetLanguageUp(Ed, 0, true); });
    t.Bind(ActionId::Action_SetEnUp, [&Ed] { SetLanguageUp(Ed, 1, true); });
    t.Bind(ActionId::Action_SwapLanguage, [&Ed] { SetLanguageUp(Ed, 2, true); });
    t.Bind(ActionId::Action_ClearSelCn, [&Ed] { ClearSelLanguage(Ed, true); }, selection);
    t.Bind(ActionId::Action_ClearSelEn, [&Ed] { ClearSelLanguage(Ed, false); }, selection);
    t.Bind(ActionId::Action_S2T, [&Ed] { SimToTra(Ed, Ed.Actions.HintOf(ActionId::Action_S2T), true); });
    t.Bind(ActionId::Action_T2S, [&Ed] { Action_T2SExecute(Ed); });
    t.Bind(ActionId::Action_Half2Full, [&Ed] { WidthConvert(Ed, true); }, selection);
    t.Bind(ActionId::Action_Full2Half, [&Ed] { WidthConvert(Ed, false); }, selection);
    t.Bind(ActionId::Action_CnMarks, [&Ed] { CnMarks(Ed); });
    // Enabled from two entries up, matching CheckDoubleLanguage, which returns 0 at once for
    // fewer.
    t.Bind(ActionId::Action_CheckDoubleLanguage, [&Ed] { CheckDoubleLanguage(Ed, true); },
           [&Ed](Action& A) { A.Enabled = Ed.Doc.Count() > 1; });
    t.Bind(ActionId::Action_AutoBilingual, [&Ed] { Action_AutoBilingualExecute(Ed); });
    t.Bind(ActionId::Action_ManualBilingul, [&Ed] { Action_ManualBilingulExecute(Ed); });
}
