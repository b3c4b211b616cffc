// The front-end services as the native tests have them: the status bar records
// the count it was painted with, and the Field Definition dialog "accepts" the
// choice the test set.
#include "formats/dos/textimport.h"
#include "model/entrytable.h"
#include "platform/frontend.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"

namespace {

struct FrontEnd {
    std::vector<int32_t> paints;
    fake::FieldDefChoice fieldChoice;
    std::string lastPreview;
    int fieldRuns = 0;
};

FrontEnd& F() {
    static FrontEnd f;
    return f;
}

}  // namespace

void PaintStatus(int) { F().paints.push_back(entryTable.entryCount); }

void RunFieldDefinitionDialog(WindowRef, const char* preview) {
    FrontEnd& f = F();
    f.lastPreview = preview ? preview : "";
    f.fieldRuns++;
    if (!f.fieldChoice.accept) return;
    const auto& c = f.fieldChoice;
    FieldDefinition = {c.nameColumn, c.nameLength, c.phoneColumn, c.phoneLength, c.baudColumn, c.baudLength};
    fieldDefAccepted = 1;
}

namespace fake {

void ResetFrontEnd() { F() = FrontEnd{}; }

const std::vector<int32_t>& StatusPaints() { return F().paints; }

void ClearRecords() {
    portable::ClearMessages();
    F().paints.clear();
}

void SetFieldDefinitionChoice(const FieldDefChoice& choice) { F().fieldChoice = choice; }
const std::string& LastPreview() { return F().lastPreview; }
int FieldDefinitionRuns() { return F().fieldRuns; }

}  // namespace fake
