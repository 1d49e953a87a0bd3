#include "SampleBackend.h"

#include <pthread.h>
#include <sched.h>

namespace QMMultiMedia {

void SampleBackend::preferRenderingThread()
{
    // The lowest real-time priority: above every ordinary thread, below the
    // sound server's own. Children do not inherit it.
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
}

std::atomic<int>& SampleBackend::gapCounter()
{
    static std::atomic<int> gaps{0};
    return gaps;
}

} // namespace QMMultiMedia
