#include "shell/DocumentWindowFactory.h"

#include "ui/frmFileEditor.h"
#include "ui/frmFile.h"

namespace corvanel {

DocumentWindow *StandardDocumentWindowFactory::CreateStyleSheetWindow(HostServices &host)
{
    return new frmFile(host);
}

DocumentWindow *StandardDocumentWindowFactory::CreateHtmlWindow(HostServices &host)
{
    return new frmFileEditor(host);
}

} // namespace corvanel
