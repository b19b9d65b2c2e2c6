#pragma once

#include "CatalogBackend.h"

#include <QString>

#include <vector>

// The ARS database as this system keeps it: a native container of its own,
// "ims5" in the ARS data folder (oApp.cPOSDataPath), with the tables and
// fields the ARS readers and the order writer use, by their ARS names. The
// ARS program that keeps these tables elsewhere is not part of this build;
// whatever fills the container (a site's own export, the tests) writes these
// tables.
namespace bk::ars {

// "<data folder>/ims5", the container name the native back end makes a file of.
QString containerName(const QString& dataPath);
// The file of that container.
QString containerFile(const QString& dataPath);
// The container of the application's ARS data folder (oApp.cPOSDataPath);
// empty while the folder is not set.
QString currentContainer();

// The tables of the container, each with its fields.
const std::vector<TableDef>& tables();
// Makes the container with every table, empty; false and the reason in
// errorText when the file exists already or cannot be written.
bool createContainer(const QString& dataPath, QString& errorText);

} // namespace bk::ars
