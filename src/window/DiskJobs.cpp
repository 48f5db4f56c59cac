#include "window/DiskJobs.h"

DiskJobs::DiskJobs(QObject* parent) : QObject(parent) {
    // One save at a time, in the order they were asked for.
    writes_.setMaxThreadCount(1);
}

DiskJobs::~DiskJobs() {
    writes_.waitForDone();
}
