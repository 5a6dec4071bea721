/*
 * Edits two web-engine options, picture loading and scripts, through check boxes that Reload fills
 * from the registry. OK runs Save and then closes the dialog; Cancel closes it without writing
 * anything. Save stores both values in the registry and, when a profile was given, also sets them
 * on that profile at once.
 */
#include "gui/app/engine_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "app/browser_features.h"
#include "catalog/ini_store.h"

namespace nimbix {

EngineSettingsDialog::EngineSettingsDialog(Registry& registry, std::string executableFileName,
                                           QWebEngineProfile* profile, QWidget* parent)
    : QDialog(parent),
      registry_(registry),
      executableFileName_(std::move(executableFileName)),
      profile_(profile) {
    setObjectName(QStringLiteral("EngineSettingsDialog"));
    setWindowTitle(tr("Browser settings"));
    auto* layout = new QVBoxLayout(this);
    images_ = new QCheckBox(tr("Show pictures in pages"), this);
    images_->setObjectName(QStringLiteral("AutoLoadImages"));
    scripts_ = new QCheckBox(tr("Run scripts (the services need them)"), this);
    scripts_->setObjectName(QStringLiteral("JavascriptEnabled"));
    layout->addWidget(images_);
    layout->addWidget(scripts_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Save runs before accept, so the values are written while the check boxes still hold the
    // user's choice.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Save();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Reload runs last so the boxes show the stored values from the first show. Because the dialog
    // is reused, a later Reload also drops unsaved ticks left over from an earlier Cancel.
    Reload();
}

void EngineSettingsDialog::Reload() {
    // The executable's file name is passed along with the registry so that ReadEngineSettings can
    // find the stored options.
    const EngineSettings engine = ReadEngineSettings(registry_, executableFileName_);
    images_->setChecked(engine.autoLoadImages);
    scripts_->setChecked(engine.javascriptEnabled);
}

void EngineSettingsDialog::Save() {
    WriteEngineOptions(registry_, images_->isChecked(), scripts_->isChecked());
    // With a null profile the new options are only stored; nothing is applied to a running engine.
    if (profile_ != nullptr) {
        QWebEngineSettings* settings = profile_->settings();
        settings->setAttribute(QWebEngineSettings::AutoLoadImages, images_->isChecked());
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts_->isChecked());
    }
}

}  // namespace nimbix
