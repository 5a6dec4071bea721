// The engine settings dialog: the user's options of the web engine that the registry store
// keeps (pictures, scripts). Saved options apply to the shared profile at once and at every
// start.
#pragma once

#include <QDialog>

#include "ports/registry.h"

class QCheckBox;
class QWebEngineProfile;

namespace nimbix {

class EngineSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    EngineSettingsDialog(Registry& registry, std::string executableFileName,
                         QWebEngineProfile* profile, QWidget* parent);

    // Shows the stored options (the dialog is reused).
    void Reload();

  private:
    void Save();

    Registry& registry_;
    const std::string executableFileName_;
    QWebEngineProfile* profile_;
    QCheckBox* images_ = nullptr;
    QCheckBox* scripts_ = nullptr;
};

}  // namespace nimbix
