#pragma once
// The desktop host's photo deliveries (DesktopHostPhotos.cpp): one job a request, prepared on a
// thread of its own, which hands the picture and then the thumbnail to the entry points.

#include "desktop/DesktopHost.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

// A photo request in progress. Its thread reads and fits the image, then waits to be released
// before it hands the PNG bytes over: a window releases it at once, a headless run at the frame
// the delivery is due, so that scripts see it at the same frame on every run.
struct DesktopHost::PhotoJob {
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<int> chooserPid{-1};  // the file chooser this job started, while it runs
    int64_t dueMs = 0;
    // Why the photo was refused, for the toast; written by the job's thread before `done`, read
    // after it has been joined.
    std::string failure;

    // Lets the thread deliver (or, cancelled, finish without delivering).
    void release(bool cancel);
    // Waits for release; true when the photo is to be delivered.
    bool waitForRelease();

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_cancelled = false;
};

// Ends the job's file chooser, if one is open, and waits for the job's thread.
void cancelPhotoJob(DesktopHost::PhotoJob& job);

// A photo as the host hands it over: PNG bytes of the picture and of its thumbnail.
struct PreparedPhoto {
    std::vector<char> picture;
    std::vector<char> thumbnail;
};
// Reads an image file (JPEG, PNG or WebP), turns it upright and fits it to the picture size,
// then the picture to the thumbnail size. At most one decoded copy of the photo exists at a time
// besides the two results, and it is gone before they are encoded. Nothing, with the sentence
// to show the player in `failure`, when the file is refused.
std::optional<PreparedPhoto> preparePhotoFile(const std::string& path, std::string& failure);
// Hands the picture and then the thumbnail to the entry points.
void deliverPhoto(int slot, PreparedPhoto& photo);

}  // namespace desktop
