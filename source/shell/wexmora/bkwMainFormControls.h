#pragma once

#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkShape.h"
#include "bkTimer.h"

#include <QColor>
#include <QDateTime>

#include <functional>

// A button of the main window: flat, hand pointer, its picture above the
// caption. Its enable rule is its own when it has one; otherwise it follows
// the web profile's canSync.
class bkwMainFormButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cCaption MEMBER m_cCaption)

public:
    explicit bkwMainFormButton(QWidget* parent = nullptr);

    // cCaption, when set, becomes the caption.
    bool init(const QVariantList& values = {}) override;
    void setPicture(const QString& file);
    void setRule(std::function<bool()> rule) { m_rule = std::move(rule); }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setFill(const QColor& colour);
    void refresh() override;

    // The web profile's canSync; false without a web profile.
    static bool canSync();

protected:
    void onClick() override;
    // The picture above the caption, both centred.
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QString m_cCaption;
    std::function<bool()> m_rule;
    std::function<void()> m_action;
};

// The time of a direction's last run: plain while it is recent, yellow after
// 24 hours, red after 48, "Never" when there is none.
class bkwMainFormDateLabel : public bkLabelControl {
    Q_OBJECT

public:
    using Stamp = std::function<QDateTime()>;
    using Clock = std::function<QDateTime()>;

    bkwMainFormDateLabel(Stamp stamp, Clock clock, const QColor& normal, QWidget* parent = nullptr);
    void refresh() override;

    QColor background() const { return m_background; }

private:
    void setBackground(const QColor& colour);

    Stamp m_stamp;
    Clock m_clock;
    QColor m_normal;
    QColor m_background;
};

// A column panel: rounded corners and a solid fill.
class bkwMainFormShape : public bkShape {
    Q_OBJECT

public:
    explicit bkwMainFormShape(const QColor& fill, int curvature = 30, QWidget* parent = nullptr);
    QColor fill() const { return m_fill; }

private:
    QColor m_fill;
};

class bkwMainFormVerticalLabel : public bkVerticalLabel {
    Q_OBJECT

public:
    explicit bkwMainFormVerticalLabel(QWidget* parent = nullptr) : bkVerticalLabel(parent) {}
};

// The main window's refresh timer.
class bkwAutoRefreshTimer : public bkTimer {
    Q_OBJECT

public:
    explicit bkwAutoRefreshTimer(std::function<void()> tick, QObject* parent = nullptr)
        : bkTimer(parent), m_tick(std::move(tick))
    {
    }

protected:
    void onTick() override
    {
        if (m_tick) m_tick();
    }

private:
    std::function<void()> m_tick;
};
