#pragma once

class QObject;

namespace bk::editors {

// Forwards a job's progress signals (progressReset, progressCaption,
// progressTotal, progressUpdate, progressHide, progressStatus) to the
// progress window's reset, setCaption, setTotal, update, hide and setStatus,
// by name, so any job class and any progress class fit. The forwarder is a
// child of the job and goes with it; nothing happens without a window.
void bindProgress(QObject* job, QObject* progress);

} // namespace bk::editors
