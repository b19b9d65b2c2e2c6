#pragma once

#include "wxFoundItem.h"

// A family is an item on this platform, with its variants below it.
class wxFoundFamily : public wxFoundItem {
    Q_OBJECT

public:
    explicit wxFoundFamily(QObject* parent = nullptr) : wxFoundItem(parent) { m_name = QStringLiteral("wxFoundFamily"); }
};
