#pragma once

#include <memory>

class iControllerThread;

// Gives memory back to the system after heavy window changes (a window
// closed, log-in, log-off, the main window shown). The trim runs as a task of
// the trimmer's own background runner; a failure is reported like any task's.
class iClearMemory {
public:
    virtual ~iClearMemory() = default;
    virtual void ClearResidualMemory() = 0;
};

class TClearMemory final : public iClearMemory {
public:
    [[nodiscard]] static std::shared_ptr<iClearMemory> New();

    // The process-wide trimmer, created on first request.
    [[nodiscard]] static std::shared_ptr<iClearMemory> Instance();
    static void ReleaseInstance();

    void ClearResidualMemory() override;

private:
    TClearMemory();
    std::shared_ptr<iControllerThread> FThread;
};
