#pragma once

// Loads assets by resource path ("Levels/main/intro/easy/intro") from the content root, synchronously
// or on a worker thread with completion on the main thread, and shares one instance per path and type
// until it is released. A missing or unreadable asset gives none and a logged reason, never a crash.
//
// Each asset type is registered once with the file extensions it is stored under and a decode
// function; decode functions run on the worker, so they must touch nothing but their input, and they
// report a malformed file by throwing.

#include "engine/platform/WorkerMode.h"
#include "engine/resources/ResourceRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <vector>

namespace Korvale::Engine
{

class CooperativeJob;
class ILogSink;
class MainThreadQueue;

// A decode that the cooperative worker runs a bounded slice at a time, so that no step holds a frame
// for a whole file: Step decodes one slice and says whether any is left, Finish then gives the asset.
// Both throw on a malformed file.
class SlicedDecode
{
public:
    virtual ~SlicedDecode() = default;
    virtual bool Step() = 0;
    virtual std::shared_ptr<const void> Finish() = 0;
};

class ResourceManager
{
public:
    // Asynchronous loads that can wait in the queue before it grows.
    static constexpr std::size_t RESERVED_JOBS = 64;

    using Decoder = std::function<std::shared_ptr<const void>(const std::string& bytes)>;
    using SlicedDecoder = std::function<std::unique_ptr<SlicedDecode>(std::string bytes)>;
    // How long a cooperative step goes on decoding slices of one file; it always does one.
    static constexpr std::chrono::microseconds STEP_BUDGET{4000};

    // Asynchronous loads are read and decoded by a worker in `workerMode`.
    ResourceManager(std::filesystem::path contentRoot, MainThreadQueue& mainThread, ILogSink& log,
                    WorkerMode workerMode = DefaultWorkerMode());
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    const std::filesystem::path& ContentRoot() const { return contentRoot; }

    // Asynchronous loads decode at the lowest priority from the next one on, so they never take time
    // from the frame or the mixer. For the rest of the run.
    void SetBackgroundLoadingLowPriority();
    bool BackgroundLoadingLowPriority() const { return lowPriorityRequested; }

    template <class T>
    void RegisterType(std::string typeName, std::vector<std::string> extensions,
                      std::function<std::shared_ptr<const T>(const std::string& bytes)> decode)
    {
        RegisterErased(typeid(T), {std::move(typeName),
                                   std::move(extensions),
                                   [decode = std::move(decode)](const std::string& bytes)
                                   { return std::shared_ptr<const void>(decode(bytes)); },
                                   {}});
    }

    // Where the worker is cooperative, asynchronous loads of a registered type T decode in slices
    // through `decode`, which must give what the type's decode function gives.
    template <class T> void RegisterSlicedDecoder(SlicedDecoder decode)
    {
        RegisterSlicedErased(typeid(T), std::move(decode));
    }
    // The time a cooperative step may spend on slices (STEP_BUDGET unless set; zero: one slice).
    void SetCooperativeStepBudget(std::chrono::microseconds budget) { stepBudget = budget; }

    template <class T> std::shared_ptr<const T> Load(std::string_view path)
    {
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path));
    }

    template <class T>
    std::shared_ptr<const ResourceRequest<T>>
    LoadAsync(std::string_view path, typename ResourceRequest<T>::Callback onCompleted = {})
    {
        auto request = std::make_shared<ResourceRequest<T>>(std::string(path), std::move(onCompleted));
        LoadAsyncErased(typeid(T), request);
        return request;
    }
    // The same with a request of the caller's that is not pending, asked again for `path`: loads that
    // repeat in play allocate nothing for their request. Throws std::logic_error for a pending one.
    template <class T>
    void LoadAsync(const std::shared_ptr<ResourceRequest<T>>& request, std::string_view path)
    {
        RestartErased(*request, path);
        LoadAsyncErased(typeid(T), request);
    }

    // Keeps room for at least `count` cached assets besides those cached now, with paths of up to
    // `pathLength` characters, so that caching them allocates nothing; released entries go back to
    // that room while it has space.
    void ReserveCacheEntries(std::size_t count, std::size_t pathLength);

    // Drops the shared instances of this path; holders keep theirs, and the next load reads the file
    // again.
    void Release(std::string_view path);
    bool IsLoaded(std::string_view path) const;

    // Blocks until every asynchronous load asked for so far has been read and decoded and its
    // completion handed to the main thread, which runs it in its next frame. A run whose time does
    // not follow the wall clock waits here each frame, so what it plays never depends on how fast
    // the machine decodes.
    void WaitForAsyncLoads();

    // The file that holds the path under one of the extensions, when the path is a proper resource
    // path (relative, inside the content root) and such a file exists.
    std::optional<std::filesystem::path>
    Resolve(std::string_view path, const std::vector<std::string>& extensions, std::string& reason) const;

private:
    struct AssetType
    {
        std::string name;
        std::vector<std::string> extensions;
        Decoder decode;
        SlicedDecoder slicedDecode;
    };
    struct Job
    {
        std::type_index type;
        // Taken on the main thread; map nodes never move, so the worker can read it unlocked.
        const AssetType* assetType;
        std::shared_ptr<ResourceRequestBase> request;
    };
    using CacheKey = std::pair<std::string, std::type_index>;
    using CacheKeyView = std::pair<std::string_view, std::type_index>;
    // Finds cached assets by a view of their path, without making a key.
    struct CacheOrder
    {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            const std::string_view first = a.first;
            const std::string_view second = b.first;
            return first < second || (first == second && a.second < b.second);
        }
    };
    using AssetCache = std::map<CacheKey, std::shared_ptr<const void>, CacheOrder>;

    void RegisterErased(std::type_index type, AssetType assetType);
    void RegisterSlicedErased(std::type_index type, SlicedDecoder decode);
    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);
    void LoadAsyncErased(std::type_index type, std::shared_ptr<ResourceRequestBase> request);
    static void RestartErased(ResourceRequestBase& request, std::string_view path);
    // The cached instance of the path, which `asset` becomes when there is none yet.
    const std::shared_ptr<const void>& KeepInCache(std::string_view path, std::type_index type,
                                                   std::shared_ptr<const void> asset);
    const AssetType& TypeOf(std::type_index type) const;
    // Reads and decodes; safe on the worker.
    std::shared_ptr<const void> ReadAndDecode(const AssetType& type, std::string_view path,
                                              std::string& reason) const;
    std::optional<std::string> Read(const AssetType& type, std::string_view path, std::string& reason) const;
    void RunWorker();
    // The cooperative worker's step: one queued job, false when none is queued.
    bool PerformNextJob();
    void Perform(Job job);
    // The cooperative worker's file decoded in slices: read and opened in one step, then sliced in
    // the next ones until each step's budget is spent or the file is done.
    void StartSliced(Job job);
    void ContinueSliced();
    // Hands the load's outcome to the main thread; the job is then finished.
    void Finish(Job job, std::shared_ptr<const void> asset, std::string reason);

    std::filesystem::path contentRoot;
    MainThreadQueue& mainThread;
    ILogSink& log;
    std::map<std::type_index, AssetType> types;
    AssetCache cache;
    std::vector<AssetCache::node_type> spareCacheEntries;

    // Guards the worker's job queue, its count of unfinished jobs and its stop flag, nothing else.
    std::mutex jobsLock;
    std::condition_variable jobsChanged;
    std::condition_variable jobsFinished;
    // A short queue in reserved storage: taking its front moves the few behind it.
    std::vector<Job> jobs;
    // Queued or being decoded; a job is finished once its completion is posted.
    std::size_t unfinishedJobs = 0;
    bool stopping = false;
    std::atomic<bool> lowPriorityRequested = false;
    std::thread worker;
    std::unique_ptr<CooperativeJob> cooperativeWorker;
    struct SlicedJob
    {
        Job job;
        std::unique_ptr<SlicedDecode> decode;
    };
    std::optional<SlicedJob> slicedJob;
    std::chrono::microseconds stepBudget = STEP_BUDGET;
};

} // namespace Korvale::Engine
