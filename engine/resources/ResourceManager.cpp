/*
 * Turns resource paths into shared, decoded assets through one cache keyed by path and type. Load
 * reads and decodes in place; LoadAsync queues a job that the worker thread, or the cooperative
 * job in steps, reads and decodes. Both kinds of worker end in Finish, which posts the outcome to
 * the main-thread queue, where it enters the cache and completes the request. The worker thread
 * never touches the cache, so jobsLock need not cover it. A type must be registered before it is
 * loaded or given a sliced decoder.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/CooperativeJob.h"
#include "engine/platform/TextFile.h"
#include "engine/platform/ThreadName.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/resources/TextAsset.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Korvale::Engine
{
namespace
{

// Only a whole ".." component is refused: "a/../b" fails, while "a..b/c" passes.
bool IsResourcePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
    {
        return false;
    }
    for (const auto& part : std::filesystem::path(path))
    {
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}

} // namespace

ResourceManager::ResourceManager(std::filesystem::path root, MainThreadQueue& queue, ILogSink& logSink,
                                 WorkerMode workerMode)
    : contentRoot(std::move(root))
    , mainThread(queue)
    , log(logSink)
{
    jobs.reserve(RESERVED_JOBS);
    RegisterType<TextAsset>("text", {".json", ".txt"},
                            [](const std::string& bytes)
                            { return std::make_shared<const TextAsset>(TextAsset{bytes}); });
    if (workerMode == WorkerMode::Cooperative)
    {
        cooperativeWorker = std::make_unique<CooperativeJob>([this] { return PerformNextJob(); });
        return;
    }
    // The thread starts last, once every member is constructed, because RunWorker uses the lock
    // and the queue at once.
    worker = std::thread([this] { RunWorker(); });
}

ResourceManager::~ResourceManager()
{
    if (cooperativeWorker)
    {
        return;
    }
    {
        const std::lock_guard guard(jobsLock);
        // Set under the lock, so the worker cannot check the flag, miss the change and then sleep
        // through the notification.
        stopping = true;
    }
    jobsChanged.notify_all();
    worker.join();
}

void ResourceManager::RegisterErased(std::type_index type, AssetType assetType)
{
    // A plain emplace would silently keep the first entry, so a second registration is refused by
    // throwing.
    if (types.contains(type))
    {
        throw std::logic_error("The asset type '" + assetType.name + "' is registered twice.");
    }
    types.emplace(type, std::move(assetType));
}

void ResourceManager::RegisterSlicedErased(std::type_index type, SlicedDecoder decode)
{
    const auto found = types.find(type);
    if (found == types.end())
    {
        throw std::logic_error(std::string("Slices are given for ") + type.name() +
                               ", which is not registered.");
    }
    found->second.slicedDecode = std::move(decode);
}

const ResourceManager::AssetType& ResourceManager::TypeOf(std::type_index type) const
{
    const auto found = types.find(type);
    if (found == types.end())
    {
        throw std::logic_error(std::string("No asset type is registered for ") + type.name() + ".");
    }
    return found->second;
}

std::optional<std::filesystem::path> ResourceManager::Resolve(std::string_view path,
                                                              const std::vector<std::string>& extensions,
                                                              std::string& reason) const
{
    if (!IsResourcePath(path))
    {
        reason = "it is not a resource path inside the content root";
        return std::nullopt;
    }
    // The extensions are tried in the order they were registered and the first regular file wins:
    // for text, "a/b" means "a/b.json" before "a/b.txt".
    for (const auto& extension : extensions)
    {
        std::filesystem::path file = contentRoot / path;
        // Appended rather than replaced, so a dot in the name survives: "v1.2" becomes
        // "v1.2.json".
        file += extension;
        // Without the error code a name the file system refuses (one too long, say) would throw, and
        // on the asset worker nothing would catch it.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
        {
            return file;
        }
        // A file that is merely absent lets the next extension have its turn; another error ends
        // the search and is reported as the reason.
        if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        {
            reason = "the file '" + file.string() + "' cannot be looked up: " + error.message();
            return std::nullopt;
        }
    }
    reason = "there is no such file under '" + contentRoot.string() + "'";
    return std::nullopt;
}

std::optional<std::string> ResourceManager::Read(const AssetType& type, std::string_view path,
                                                 std::string& reason) const
{
    const auto file = Resolve(path, type.extensions, reason);
    if (!file)
    {
        return std::nullopt;
    }
    return TextFile::ReadAll(*file, &reason);
}

std::shared_ptr<const void> ResourceManager::ReadAndDecode(const AssetType& type, std::string_view path,
                                                           std::string& reason) const
{
    const auto bytes = Read(type, path, reason);
    if (!bytes)
    {
        return nullptr;
    }
    // An exception that left the worker thread would end the program, so a decoder's throw becomes
    // a reason here.
    try
    {
        auto asset = type.decode(*bytes);
        if (!asset)
        {
            reason = "the file holds no " + type.name;
        }
        return asset;
    }
    catch (const std::exception& failure)
    {
        reason = failure.what();
        return nullptr;
    }
}

std::shared_ptr<const void> ResourceManager::LoadErased(std::type_index type, std::string_view path)
{
    const auto cached = cache.find(CacheKeyView{path, type});
    if (cached != cache.end())
    {
        return cached->second;
    }
    // An unregistered type throws, unlike a missing or malformed file, which is logged and gives
    // null.
    const AssetType& assetType = TypeOf(type);
    std::string reason;
    auto asset = ReadAndDecode(assetType, path, reason);
    if (!asset)
    {
        log.Write(LogLevel::Warning,
                  "Unable to load '" + std::string(path) + "' as " + assetType.name + ": " + reason + ".");
        // Failures are not cached, so the next load of this path tries the file again.
        return nullptr;
    }
    return KeepInCache(path, type, std::move(asset));
}

const std::shared_ptr<const void>& ResourceManager::KeepInCache(std::string_view path, std::type_index type,
                                                                std::shared_ptr<const void> asset)
{
    // A load that finished first keeps its instance, so every holder shares one.
    const auto cached = cache.find(CacheKeyView{path, type});
    if (cached != cache.end())
    {
        return cached->second;
    }
    if (spareCacheEntries.empty())
    {
        return cache.emplace(CacheKey{std::string(path), type}, std::move(asset)).first->second;
    }
    // An extracted node's key may be changed, which a key inside the map may not. Its string
    // reuses the room it has reserved, and inserting the node allocates no new one.
    AssetCache::node_type entry = std::move(spareCacheEntries.back());
    spareCacheEntries.pop_back();
    entry.key().first.assign(path);
    entry.key().second = type;
    entry.mapped() = std::move(asset);
    return cache.insert(std::move(entry)).position->second;
}

void ResourceManager::ReserveCacheEntries(std::size_t count, std::size_t pathLength)
{
    if (spareCacheEntries.capacity() < count)
    {
        spareCacheEntries.reserve(count);
    }
    // Only a map can make nodes, so the blanks are built in a temporary one and extracted. The
    // index serves as a distinct key: with 2 spares and a count of 5, "2", "3" and "4" give the
    // three missing nodes.
    AssetCache blanks;
    for (std::size_t i = spareCacheEntries.size(); i < count; ++i)
    {
        std::string path = std::to_string(i);
        path.reserve(pathLength);
        blanks.emplace(CacheKey{std::move(path), typeid(void)}, nullptr);
    }
    while (!blanks.empty())
    {
        spareCacheEntries.push_back(blanks.extract(blanks.begin()));
    }
}

void ResourceManager::RestartErased(ResourceRequestBase& request, std::string_view path)
{
    // A pending request may still be in a job, and the worker reads its path without a lock, so
    // the path must not change now.
    if (request.pending)
    {
        throw std::logic_error("The request for '" + request.Path() +
                               "' is asked again while it is pending.");
    }
    request.Restart(path);
}

void ResourceManager::LoadAsyncErased(std::type_index type, std::shared_ptr<ResourceRequestBase> request)
{
    request->pending = true;
    const auto cached = cache.find(CacheKeyView{request->Path(), type});
    if (cached != cache.end())
    {
        // A cached asset is also delivered through the main-thread queue, as a decoded one is. The
        // captured pointer keeps it alive even if the path is released before then.
        mainThread.Post([request, asset = cached->second] { request->Complete(asset); });
        return;
    }
    const AssetType& assetType = TypeOf(type);
    {
        const std::lock_guard guard(jobsLock);
        jobs.push_back({type, &assetType, std::move(request)});
        // Counted under the same lock as the push, so WaitForAsyncLoads cannot find zero while
        // this job is queued.
        ++unfinishedJobs;
    }
    jobsChanged.notify_one();
}

void ResourceManager::RunWorker()
{
    SetCurrentThreadName("AssetLoader");
    bool lowPriority = false;
    while (true)
    {
        std::unique_lock guard(jobsLock);
        jobsChanged.wait(guard, [this] { return stopping || !jobs.empty(); });
        // Checked before the queue is used, so shutting down does not wait for the jobs still
        // queued.
        if (stopping)
        {
            return;
        }
        Job job = std::move(jobs.front());
        jobs.erase(jobs.begin());
        // The lock is let go before decoding, so the main thread can queue more loads meanwhile.
        guard.unlock();
        // The thread has to lower its own priority, so the request is noticed here, between jobs,
        // and acted on once.
        if (!lowPriority && lowPriorityRequested)
        {
            lowPriority = true;
            // A refusal only means the loads compete with the frame as before.
            static_cast<void>(LowerCurrentThreadPriority());
        }

        Perform(std::move(job));
    }
}

bool ResourceManager::PerformNextJob()
{
    // A file begun in slices is finished before another job is taken, so one slot is enough.
    if (slicedJob)
    {
        ContinueSliced();
        return true;
    }
    std::unique_lock guard(jobsLock);
    if (jobs.empty())
    {
        return false;
    }
    Job job = std::move(jobs.front());
    jobs.erase(jobs.begin());
    guard.unlock();
    if (job.assetType->slicedDecode)
    {
        StartSliced(std::move(job));
        return true;
    }
    Perform(std::move(job));
    return true;
}

void ResourceManager::StartSliced(Job job)
{
    std::string reason;
    auto bytes = Read(*job.assetType, job.request->Path(), reason);
    if (!bytes)
    {
        // The slot stays empty on failure, so the next step goes on with the next queued job.
        Finish(std::move(job), nullptr, std::move(reason));
        return;
    }
    std::unique_ptr<SlicedDecode> decode;
    try
    {
        decode = job.assetType->slicedDecode(std::move(*bytes));
    }
    catch (const std::exception& failure)
    {
        Finish(std::move(job), nullptr, failure.what());
        return;
    }
    // Reading and opening the file is this step's work; the slices follow from the next.
    slicedJob.emplace(SlicedJob{std::move(job), std::move(decode)});
}

void ResourceManager::ContinueSliced()
{
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<const void> asset;
    std::string reason;
    try
    {
        bool more = slicedJob->decode->Step();
        // The time is checked only between slices, so a step can overrun by part of one. With a
        // budget of 4000 microseconds and slices of 1500, three run and the step ends at about
        // 4500.
        while (more && std::chrono::steady_clock::now() - started < stepBudget)
        {
            more = slicedJob->decode->Step();
        }
        if (more)
        {
            return;
        }
        asset = slicedJob->decode->Finish();
        if (!asset)
        {
            reason = "the file holds no " + slicedJob->job.assetType->name;
        }
    }
    catch (const std::exception& failure)
    {
        reason = failure.what();
    }
    // Success and failure both arrive here, a failure with a null asset. The slot is emptied
    // before the job is finished, so the next step starts on a new one.
    Job job = std::move(slicedJob->job);
    slicedJob.reset();
    Finish(std::move(job), std::move(asset), std::move(reason));
}

void ResourceManager::Perform(Job job)
{
    std::string reason;
    auto asset = ReadAndDecode(*job.assetType, job.request->Path(), reason);
    Finish(std::move(job), std::move(asset), std::move(reason));
}

void ResourceManager::Finish(Job job, std::shared_ptr<const void> asset, std::string reason)
{
    mainThread.Post(
        [this, job = std::move(job), asset = std::move(asset), reason = std::move(reason)]
        {
            if (!asset)
            {
                log.Write(LogLevel::Warning, "Unable to load '" + job.request->Path() + "' as " +
                                                 job.assetType->name + ": " + reason + ".");
                job.request->Complete(nullptr);
                return;
            }
            // Two loads of one path may both be decoded when neither was cached in time; the later
            // one then completes with the instance cached first.
            job.request->Complete(KeepInCache(job.request->Path(), job.type, asset));
        });
    {
        const std::lock_guard guard(jobsLock);
        // Lowered only after the completion is posted, so a waiter that sees zero knows the
        // outcomes are already in the main-thread queue.
        --unfinishedJobs;
    }
    jobsFinished.notify_all();
}

void ResourceManager::WaitForAsyncLoads()
{
    if (cooperativeWorker)
    {
        // No worker thread exists here to signal jobsFinished, so the steps are run instead of
        // waited for.
        cooperativeWorker->RunUntilIdle();
        return;
    }
    std::unique_lock guard(jobsLock);
    jobsFinished.wait(guard, [this] { return unfinishedJobs == 0; });
}

void ResourceManager::SetBackgroundLoadingLowPriority()
{
    lowPriorityRequested = true;
}

void ResourceManager::Release(std::string_view path)
{
    // The whole cache is walked because one path may be cached under several types.
    for (auto entry = cache.begin(); entry != cache.end();)
    {
        // Taken first, because extracting the entry would leave its iterator unusable for moving
        // on.
        const auto next = std::next(entry);
        if (entry->first.first == path)
        {
            AssetCache::node_type released = cache.extract(entry);
            // A spare node must not keep the asset alive, so its reference is dropped at once.
            released.mapped().reset();
            // Spares are kept only within the reserved capacity, so the push never allocates; with
            // nothing reserved the node is simply freed.
            if (spareCacheEntries.size() < spareCacheEntries.capacity())
            {
                spareCacheEntries.push_back(std::move(released));
            }
        }
        entry = next;
    }
}

// True when the path is cached under at least one type; a load still pending does not count.
bool ResourceManager::IsLoaded(std::string_view path) const
{
    for (const auto& entry : cache)
    {
        if (entry.first.first == path)
        {
            return true;
        }
    }
    return false;
}

} // namespace Korvale::Engine
