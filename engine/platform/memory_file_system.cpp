/*
 * Simulates a disk with two maps from path to shared inode: what is visible now, and what a crash
 * leaves. Creating, renaming or removing a file edits the visible map at once and queues the
 * change. syncDir later replays the queued changes of its directory on the durable map, and crash
 * copies that map back over the visible one. Content becomes durable separately, through syncFile,
 * so a new file needs both syncs to be sure of surviving whole.
 */
#include <algorithm>

#include "engine/platform/file_system.h"

namespace engine {

// The attempt is counted and journalled before the failure check, so a failing step appears in
// both. After failAfter(3), okLeft_ is 2: two calls pass, then the third and later ones return
// false.
bool MemoryFileSystem::step(const std::string& what) {
    ++operations_;
    journal_.push_back(what);
    if (!failing_) return true;
    if (okLeft_ > 0) {
        --okLeft_;
        return true;
    }
    lastError_ = "injected failure at " + what;
    return false;
}

void MemoryFileSystem::apply(Names& names, const NameChange& change) {
    auto it = names.find(change.from);
    switch (change.kind) {
        case NameChange::Create:
            names[change.to] = change.inode;
            break;
        case NameChange::Rename:
            // syncDir can replay changes of different directories out of their original order. By
            // then the old name may be absent or belong to another file, which the inode
            // comparison keeps from being erased.
            if (it != names.end() && it->second == change.inode) names.erase(it);
            names[change.to] = change.inode;
            break;
        case NameChange::Remove:
            if (it != names.end() && it->second == change.inode) names.erase(it);
            break;
    }
}

bool MemoryFileSystem::readFile(const std::string& path, std::string& out, std::size_t limit) {
    if (!step("readFile " + path)) return false;
    auto it = names_.find(path);
    if (it == names_.end()) {
        lastError_ = "no such file " + path;
        return false;
    }
    if (it->second->current.size() > limit) {
        lastError_ = path + " is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    out = it->second->current;
    return true;
}

FileSystem::Created MemoryFileSystem::createFile(const std::string& path, const std::string& data) {
    bool ok = step("createFile " + path);
    if (names_.count(path)) {
        lastError_ = path + " exists";
        return ok ? Created::Exists : Created::Failed;
    }
    // A disk that fills up mid-write leaves the file created and partly written.
    NameChange change{NameChange::Create, parentDirectory(path), path, path, std::make_shared<Inode>()};
    // The durable content stays empty until syncFile, so a crash that keeps just the name leaves
    // an empty file. With 5 bytes of data a failing call stores the first 2, and the name is
    // queued as usual.
    change.inode->current = ok ? data : data.substr(0, data.size() / 2);
    apply(names_, change);
    pending_.push_back(std::move(change));
    return ok ? Created::Yes : Created::Failed;
}

bool MemoryFileSystem::syncFile(const std::string& path) {
    if (!step("syncFile " + path)) return false;
    auto it = names_.find(path);
    if (it == names_.end()) {
        lastError_ = "no such file " + path;
        return false;
    }
    // Both maps can point to this inode, so the content also becomes durable under an old name
    // whose rename is still pending.
    it->second->durable = it->second->current;
    return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    if (!step("rename " + from + " -> " + to)) return false;
    auto it = names_.find(from);
    if (it == names_.end()) {
        lastError_ = "no such file " + from;
        return false;
    }
    if (from == to) return true;
    NameChange change{NameChange::Rename, parentDirectory(to), from, to, it->second};
    apply(names_, change);
    pending_.push_back(std::move(change));
    return true;
}

bool MemoryFileSystem::renameNoReplace(const std::string& from, const std::string& to) {
    if (names_.count(to)) {
        // The result is ignored because a taken target fails either way; the call counts and
        // journals the attempt. Otherwise rename makes that call and journals it as "rename".
        step("renameNoReplace " + from + " -> " + to);
        lastError_ = to + " exists";
        return false;
    }
    return rename(from, to);
}

bool MemoryFileSystem::remove(const std::string& path) {
    if (!step("remove " + path)) return false;
    auto it = names_.find(path);
    if (it == names_.end()) return true;
    NameChange change{NameChange::Remove, parentDirectory(path), path, path, it->second};
    apply(names_, change);
    pending_.push_back(std::move(change));
    return true;
}

bool MemoryFileSystem::exists(const std::string& path) {
    return names_.count(path) != 0;
}

bool MemoryFileSystem::syncDir(const std::string& dir) {
    if (!step("syncDir " + dir)) return false;
    const std::string d = dir.empty() ? "." : dir;
    std::vector<NameChange> still;
    for (auto& change : pending_) {
        // The directory is compared as text with what parentDirectory returned: "saves" matches,
        // "saves/" does not.
        if (change.dir == d)
            apply(durable_, change);
        else
            still.push_back(std::move(change));
    }
    pending_ = std::move(still);
    return true;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& dir) {
    const std::string d = dir.empty() ? "." : dir;
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted. "saves/a.dat" in "saves" is cut at 5 + 1 =
    // 6, giving "a.dat".
    for (auto& [name, inode] : names_)
        if (parentDirectory(name) == d) out.push_back(name.substr(d == "." ? 0 : d.size() + (d == "/" ? 0 : 1)));
    return out;
}

std::shared_ptr<FolderLock> MemoryFileSystem::lockFolder(const std::string& dir, bool& busy) {
    busy = lockedElsewhere_.count(dir.empty() ? "." : dir) != 0;
    if (busy) return nullptr;
    // One process: every store on this file system shares the folder.
    static const auto held = std::make_shared<FolderLock>();
    return held;
}

void MemoryFileSystem::crash() {
    crash(0);
}

void MemoryFileSystem::crash(std::uint64_t keep) {
    // KEEP = 5 has bits 0 and 2 set, so the oldest and third-oldest changes survive. Changes past
    // the 64th have no bit and are lost.
    for (std::size_t i = 0; i < pending_.size() && i < 64; ++i)
        if (keep & (std::uint64_t{1} << i)) apply(durable_, pending_[i]);
    pending_.clear();
    names_ = durable_;
    // The maps share inodes, so unsynced content has to be reset here; copying the names alone
    // would keep it.
    for (auto& [name, inode] : names_) inode->current = inode->durable;
    failing_ = false;
    lastError_.clear();
}

void MemoryFileSystem::failAfter(int n) {
    failing_ = true;
    okLeft_ = std::max(n, 1) - 1;
}

void MemoryFileSystem::setFile(const std::string& path, const std::string& content) {
    auto inode = std::make_shared<Inode>(Inode{content, content});
    names_[path] = inode;
    durable_[path] = inode;
}

std::optional<std::string> MemoryFileSystem::file(const std::string& path) const {
    auto it = names_.find(path);
    if (it == names_.end()) return std::nullopt;
    return it->second->current;
}

std::vector<std::string> MemoryFileSystem::paths() const {
    std::vector<std::string> out;
    for (auto& [name, inode] : names_) out.push_back(name);
    return out;
}

}  // namespace engine
