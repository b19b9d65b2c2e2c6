#pragma once

// Stand-ins for the dialogs the sync runs call in other subsystems.


namespace synctest {

// "bkwWebSyncOptions" and "orderStatusPicker" in the class registry; each
// makes nothing while the script names it missing.
void registerStandIns();

} // namespace synctest
