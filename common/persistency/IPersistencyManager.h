#pragma once

// The player's stored records for the whole run: read at start-up in two stages, one in-memory
// instance of each handed to every caller, written back in the background on request. Callers change
// a record in place and then ask for it to be written; the write takes the record as it is at that
// moment. Storage failures never reach the caller: a record that cannot be read is its default, and
// what the player must know about is kept as the run's storage problems.

#include "common/persistency/StorageProblem.h"
#include "engine/core/Task.h"
#include "library/utils/Event.h"

#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Common::Persistency
{

namespace Model
{
class AggregateModel;
class GeneralPersistentInfo;
class LevelPersistentInfo;
class UserPersistentInfo;
} // namespace Model

class IPersistencyManager
{
public:
    virtual ~IPersistencyManager() = default;

    virtual bool BasicInitialized() const = 0;
    virtual bool Initialized() const = 0;
    // Initialised only.
    virtual Model::GeneralPersistentInfo& GeneralInfo() = 0;
    // Basic-initialised only.
    virtual Model::UserPersistentInfo& UserInfo() = 0;
    // Initialised only; a blank id is an argument failure, an id without a record a key-not-found one.
    virtual Model::LevelPersistentInfo& GetLevelInfo(std::string_view id) = 0;
    // The totals are 0 until initialised.
    virtual Model::AggregateModel& AggregateModel() = 0;
    // Loads the user record.
    virtual void BasicInitialize() = 0;
    // Loads the general record and then every level record, one per frame.
    virtual Engine::Task Initialize() = 0;
    virtual void UpdateGeneralInfoAsync() = 0;
    virtual void UpdateUserInfoAsync() = 0;
    virtual void UpdateLevelInfoAsync(std::string_view id) = 0;
    // The storage problems of this run in the order they were met, each once.
    virtual const std::vector<StorageProblem>& StorageProblems() const = 0;
    // Raised on the main thread with each problem as it joins StorageProblems.
    virtual Library::Utils::Event<const StorageProblem&>& StorageProblemAdded() = 0;
};

} // namespace Korvale::Tavrine::Common::Persistency
