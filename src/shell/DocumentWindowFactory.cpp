#include "shell/DocumentWindowFactory.h"

#include "html/frmFileEditor.h"
#include "stylesheet/frmFile.h"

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
