#pragma once

// Makes what was just written to the data directory outlive the program. A desktop's files are
// durable once written and synced, which the writer does itself, so there this does nothing; the
// browser keeps the data directory in memory and copies it to the page's IndexedDB, which this starts
// (a copy asked for while one runs follows it, so the last write is always copied).

namespace Korvale::Engine::DurableStorage
{

void PersistWrites();

} // namespace Korvale::Engine::DurableStorage
