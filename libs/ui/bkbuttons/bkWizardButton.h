#pragma once

#include "bkHostCallButton.h"

// The wizard's navigation: 52 pixels above the host's bottom edge, left
// edges 388 (Back), 292 (Next), 196 (Cancel) and 100 (Finish) pixels left
// of its right edge. Visibility follows the active page of pgfWizard.
class bkWizardButton : public bkHostCallButton {
    Q_OBJECT
public:
    bkWizardButton(const QString& caption, const char* operation, int fromRight, QWidget* parent);
    bool init(const QVariantList& values = {}) override;

protected:
    // ActivePage and PageCount of the host's pgfWizard; 0 without one.
    int activePage() const;
    int pageCount() const;

private:
    int m_fromRight;
};

class bkWizardBackButton : public bkWizardButton {
    Q_OBJECT
public:
    explicit bkWizardBackButton(QWidget* parent = nullptr) : bkWizardButton(QStringLiteral("< Back"), "back", 388, parent) {}
    bool init(const QVariantList& values = {}) override;
    void refresh() override { setVisible(activePage() > 1); }
};

class bkWizardNextButton : public bkWizardButton {
    Q_OBJECT
public:
    explicit bkWizardNextButton(QWidget* parent = nullptr) : bkWizardButton(QStringLiteral("Next >"), "next", 292, parent) {}
    void refresh() override { setVisible(activePage() < pageCount()); }
};

class bkWizardCancelButton : public bkWizardButton {
    Q_OBJECT
public:
    explicit bkWizardCancelButton(QWidget* parent = nullptr)
        : bkWizardButton(QStringLiteral("Cancel"), "Release", 196, parent)
    {
    }
};

class bkWizardFinishButton : public bkWizardButton {
    Q_OBJECT
public:
    explicit bkWizardFinishButton(QWidget* parent = nullptr) : bkWizardButton(QStringLiteral("Finish"), "finish", 100, parent) {}
    bool init(const QVariantList& values = {}) override;
    void refresh() override { setVisible(activePage() == pageCount()); }
};
