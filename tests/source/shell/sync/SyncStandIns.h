#pragma once

// Stand-ins for the dialogs and jobs the sync runs call in other subsystems.


namespace synctest {

// "bkwWebSyncOptions", "orderStatusPicker", "batchMaintDaily",
// "batchSyncNoQty" and "batchSyncQtyOnly" in the class registry; each makes
// nothing while the script names it missing.
void registerStandIns();

} // namespace synctest
