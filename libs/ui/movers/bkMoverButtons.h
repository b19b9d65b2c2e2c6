#pragma once

#include "bkCommandButton.h"

// The buttons between a mover's two lists. They need nothing of their
// container but moveRight, moveRightAll, moveLeft and moveLeftAll, so any
// container that offers them can hold them.
class bkMoverButton : public bkCommandButton {
    Q_OBJECT
public:
    explicit bkMoverButton(QWidget* parent = nullptr);
    // Centred across its container.
    bool init(const QVariantList& values = {}) override;

protected:
    // The container's operation of that name.
    void callContainer(const char* operation);
};

class bkMoverMoveRightButton : public bkMoverButton {
    Q_OBJECT
public:
    explicit bkMoverMoveRightButton(QWidget* parent = nullptr);

protected:
    void onClick() override { callContainer("moveRight"); }
};

class bkMoverMoveRightAllButton : public bkMoverButton {
    Q_OBJECT
public:
    explicit bkMoverMoveRightAllButton(QWidget* parent = nullptr);

protected:
    void onClick() override { callContainer("moveRightAll"); }
};

class bkMoverMoveLeftButton : public bkMoverButton {
    Q_OBJECT
public:
    explicit bkMoverMoveLeftButton(QWidget* parent = nullptr);

protected:
    void onClick() override { callContainer("moveLeft"); }
};

class bkMoverMoveLeftAllButton : public bkMoverButton {
    Q_OBJECT
public:
    explicit bkMoverMoveLeftAllButton(QWidget* parent = nullptr);

protected:
    void onClick() override { callContainer("moveLeftAll"); }
};
