// Writers and readers of the identifiers and records that remote procedures carry. The procedure
// templates of the network layer find them by argument-dependent lookup. Readers never leave garbage:
// a short stream marks itself in error and the fields read as zeros.
#pragma once

#include "gamelink/GameFinish.h"
#include "online/net/CGuid.h"
#include "online/net/ClientState.h"
#include "online/net/GameSettings.h"
#include "online/net/Peer.h"
#include "platform/rtnet/Marshal.h"

// 16 raw bytes: Data1, Data2, Data3 little-endian, then Data4.
void write(rtnet::BitStream& stream, const CGuid& guid);
void read(rtnet::BitStream& stream, CGuid& guid);

void write(rtnet::BitStream& stream, const ClientState& state);
void read(rtnet::BitStream& stream, ClientState& state);

void write(rtnet::BitStream& stream, const Peer& peer);
void read(rtnet::BitStream& stream, Peer& peer);

void write(rtnet::BitStream& stream, const GameSettings& settings);
void read(rtnet::BitStream& stream, GameSettings& settings);

void write(rtnet::BitStream& stream, const GameFinish& result);
void read(rtnet::BitStream& stream, GameFinish& result);
