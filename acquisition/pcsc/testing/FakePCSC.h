#pragma once
// A PC/SC function table over virtual readers, for the tests of the card layer: readers come and
// go, cards (FakeTachoCard or a bare answer-to-reset) are inserted and removed, the service can
// stop, any entry can be made to fail. Entries pcsclite lacks are left unbound. Safe to call from
// several threads.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/pcsc/scardman.h"
#include "acquisition/pcsc/testing/FakeTachoCard.h"

namespace karvelon::testing {

using acquisition::ScContext;
using acquisition::ScDword;
using acquisition::ScHandle;
using acquisition::ScLong;
using acquisition::ScReaderState;
using acquisition::TSCardApi;

class FakePCSC {
public:
    FakePCSC();
    FakePCSC(const FakePCSC&) = delete;
    FakePCSC& operator=(const FakePCSC&) = delete;

    // A table whose entries call this fake; the fake outlives every user of the table.
    std::shared_ptr<const TSCardApi> Api() const { return api_; }

    void AddReader(const std::string& name);
    void RemoveReader(const std::string& name);
    // A card in the reader: its answer-to-reset and its answers.
    void InsertCard(const std::string& reader, std::shared_ptr<FakeTachoCard> card);
    // A card that only has an answer-to-reset (possibly empty) and gives one answer to every
    // command.
    void InsertAtr(const std::string& reader, ByteVector atr, ByteVector answer = {0x6D, 0x00});
    void RemoveCard(const std::string& reader);
    // Raw state flags of a reader without a card (ignore, unknown, unavailable, ...).
    void SetReaderFlags(const std::string& reader, ScDword flags);
    // While stopped, every call answers "service not running" (0x8010001D).
    void SetServiceRunning(bool running);
    // The entry answers code from now on (0 restores it).
    void FailEntry(const std::string& entry, ScLong code);

    // Calls of an entry so far.
    int Calls(const std::string& entry) const;
    int OpenContexts() const;
    int ConnectedHandles() const;

private:
    struct Reader {
        ScDword flags = 0x0010;  // empty
        unsigned counter = 0;    // card events, in the high word of the state
        ByteVector atr;
        std::shared_ptr<FakeTachoCard> card;
        ByteVector answer;  // of a card without a FakeTachoCard
    };
    struct Connection {
        std::string reader;
        unsigned counter;
        bool exclusive;
    };

    ScLong Enter(const char* entry);
    ScLong CheckContext(ScContext context) const;
    Reader* FindReader(const std::string& name);
    ScDword StateOf(const Reader& reader) const;
    ScLong EstablishContext(ScContext* context);
    ScLong ReleaseContext(ScContext context);
    ScLong ListReaders(ScContext context, const char* group, char* text, ScDword* length);
    ScLong Connect(ScContext context, const char* reader, ScDword share, ScDword protocols,
                   ScHandle* handle, ScDword* active);
    ScLong Disconnect(ScHandle handle);
    ScLong Transmit(ScHandle handle, const unsigned char* send, ScDword sendLength,
                    unsigned char* receive, ScDword* receiveLength);
    ScLong GetStatusChange(ScContext context, ScReaderState* states, ScDword count);
    ScLong GetAttrib(ScHandle handle, ScDword id, unsigned char* value, ScDword* length);
    Connection* FindConnection(ScHandle handle);

    mutable std::mutex mutex_;
    std::shared_ptr<const TSCardApi> api_;
    std::map<std::string, Reader> readers_;
    std::map<ScContext, bool> contexts_;
    std::map<ScHandle, Connection> connections_;
    std::map<std::string, ScLong> failures_;
    std::map<std::string, int> calls_;
    bool running_ = true;
    long nextHandle_ = 0x1000;
};

}  // namespace karvelon::testing
