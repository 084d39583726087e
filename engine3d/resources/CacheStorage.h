// Named store of one item type: lookup by NameHash, walks in registration order. One store per
// type (a singleton); the resource store owns its items, the stores of render objects only index them.
#pragma once

#include "common/NameHash.h"
#include "common/Singleton.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_set>

template <class T>
class CacheStorage : public Singleton<CacheStorage<T>> {
public:
    ~CacheStorage() override {
        if (m_ownsItems)
            DeleteAll();
        m_byName.clear();
        m_byAddress.clear();
        m_listed.clear();
        m_items.clear();
    }

    // False for a null item, an item already stored, or a name whose hash is taken.
    bool Add(T* item, const std::string& name, bool putFirst) {
        if (!item || m_listed.count(item) || m_byName.count(NameHash(name)))
            return false;
        m_byName[NameHash(name)] = item;
        Insert(item, putFirst);
        return true;
    }

    // Keys an item that has no name of its own by an address. Address keys live apart from name
    // keys, so the two can never collide, whatever the width of an address.
    bool AddByAddress(T* item, const void* keyValue, bool putFirst) {
        uintptr_t key = reinterpret_cast<uintptr_t>(keyValue);
        if (!item || m_listed.count(item) || m_byAddress.count(key))
            return false;
        m_byAddress[key] = item;
        Insert(item, putFirst);
        return true;
    }

    T* Find(const char* name) const { return Lookup(m_byName, NameHash(name)); }
    T* Find(const std::string& name) const { return Lookup(m_byName, NameHash(name)); }
    T* FindByAddress(const void* keyValue) const { return Lookup(m_byAddress, reinterpret_cast<uintptr_t>(keyValue)); }

    // Calls operation on the items in list order and stops at the first that fails.
    bool ForEach(bool (T::*operation)()) {
        for (T* item : m_items)
            if (!(item->*operation)())
                return false;
        return true;
    }

    void DeleteAll() {
        std::list<T*> doomed;
        doomed.swap(m_items);
        m_byName.clear();
        m_byAddress.clear();
        m_listed.clear();
        for (T* item : doomed)
            delete item;
    }

    // Drops every entry without deleting the items: for stores that only index items owned elsewhere.
    void Forget() {
        m_items.clear();
        m_byName.clear();
        m_byAddress.clear();
        m_listed.clear();
    }

    void SetOwnsItems(bool owns) { m_ownsItems = owns; }
    size_t Count() const { return m_items.size(); }
    const std::list<T*>& Items() const { return m_items; }

protected:
    CacheStorage() = default;

private:
    template <class Key>
    static T* Lookup(const std::map<Key, T*>& map, Key key) {
        auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }

    void Insert(T* item, bool putFirst) {
        m_listed.insert(item);
        if (putFirst)
            m_items.push_front(item);
        else
            m_items.push_back(item);
    }

    std::map<uint32_t, T*> m_byName;
    std::map<uintptr_t, T*> m_byAddress;
    std::list<T*> m_items;
    std::unordered_set<T*> m_listed;
    bool m_ownsItems = false;
};

// Names the store a class works with; it has no operations.
template <class T>
class CacheUser {};
