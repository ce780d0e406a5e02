#pragma once

namespace corvanel {

class DocumentWindow;
class HostServices;

// Makes the document windows the host opens. A window made here is not shown yet; the host puts its
// widget into the document area, which owns it from then on.
class DocumentWindowFactory {
public:
    virtual ~DocumentWindowFactory() = default;
    virtual DocumentWindow *CreateStyleSheetWindow(HostServices &host) = 0;
    virtual DocumentWindow *CreateHtmlWindow(HostServices &host) = 0;
};

// Corvanel's own windows: frmFile for style sheets, frmFileEditor for HTML pages.
class StandardDocumentWindowFactory : public DocumentWindowFactory {
public:
    DocumentWindow *CreateStyleSheetWindow(HostServices &host) override;
    DocumentWindow *CreateHtmlWindow(HostServices &host) override;
};

} // namespace corvanel
