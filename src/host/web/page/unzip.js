// The page's zip reader: the files of a game's zip, stored or deflated, read through the central
// directory (so sizes written after the data count too) and inflated by the browser's own
// DecompressionStream. Bounded: the directory's sizes are checked against the limits before a
// byte is unpacked, and no entry may unpack to more than its directory says, so a small zip
// cannot fill the page's memory. Throws with the reason for anything else.
'use strict';

(function () {
  const END_OF_DIRECTORY = 0x06054b50;
  const CENTRAL_HEADER = 0x02014b50;
  const LOCAL_HEADER = 0x04034b50;
  const END_RECORD_SIZE = 22;
  const LONGEST_COMMENT = 0xffff;
  const STORED = 0;
  const DEFLATED = 8;
  const ENCRYPTED = 1;

  // A zip that is whole but larger than a game may be; its message stands on its own.
  function beyond(message) {
    const error = new Error(message);
    error.beyondLimits = true;
    return error;
  }

  // Unpacked piece by piece, each piece awaited, so the page goes on drawing meanwhile; stopped
  // as soon as it passes the size the directory gave. The bytes are written to the stream
  // straight: read from a Blob, they would cost a trip through the browser's blob store each,
  // five times the whole unpacking. A damaged stream fails the reading.
  async function inflate(bytes, size, name) {
    const stream = new DecompressionStream('deflate-raw');
    const writer = stream.writable.getWriter();
    writer.write(bytes).catch(() => {});
    writer.close().catch(() => {});
    const reader = stream.readable.getReader();
    const out = new Uint8Array(size);
    let at = 0;
    for (;;) {
      let piece;
      try {
        piece = await reader.read();
      } catch {
        throw new Error(name + ' is damaged');
      }
      const { done, value } = piece;
      if (done) return out.subarray(0, at);
      if (at + value.length > size) {
        reader.cancel();
        throw beyond(name + ' unpacks to more than the ' + size + ' bytes its directory gives');
      }
      out.set(value, at);
      at += value.length;
    }
  }

  function endOfDirectory(view) {
    const last = Math.max(0, view.byteLength - END_RECORD_SIZE - LONGEST_COMMENT);
    for (let at = view.byteLength - END_RECORD_SIZE; at >= last; --at) {
      if (view.getUint32(at, true) === END_OF_DIRECTORY) return at;
    }
    throw new Error('no end of its central directory');
  }

  // name -> Uint8Array; folders are left out. limits: {file, total}, in unpacked bytes.
  window.unzip = async function (bytes, limits) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const end = endOfDirectory(view);
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const entries = [];
    let total = 0;
    const names = new TextDecoder();
    for (let i = 0; i < count; ++i) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== CENTRAL_HEADER) throw new Error('a broken central directory');
      const flags = view.getUint16(at + 8, true);
      const method = view.getUint16(at + 10, true);
      const packed = view.getUint32(at + 20, true);
      const size = view.getUint32(at + 24, true);
      const nameLength = view.getUint16(at + 28, true);
      const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const name = names.decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + skip;
      if (name.endsWith('/')) continue;
      if (flags & ENCRYPTED) throw new Error(name + ' is encrypted');
      if (method !== STORED && method !== DEFLATED) throw new Error(name + ' is compressed by method ' + method);
      if (local + 30 > bytes.length || view.getUint32(local, true) !== LOCAL_HEADER) throw new Error(name + ': a broken entry');
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      if (start + packed > bytes.length) throw new Error(name + ' runs past the end');
      if (size > limits.file) throw beyond(name + ': ' + size + ' bytes, more than ' + limits.file + ', the most a file of a game holds');
      total += size;
      if (total > limits.total) throw beyond('its files unpack to more than ' + limits.total + ' bytes, the most a game holds');
      entries.push({ name, method, size, data: bytes.subarray(start, start + packed) });
    }
    // All entries unpack at once: one after another, each waits on the streams' turns in full.
    const unpacked = await Promise.all(entries.map(({ name, method, size, data }) => (method === STORED ? data : inflate(data, size, name))));
    const files = {};
    entries.forEach(({ name, size }, i) => {
      if (unpacked[i].length !== size) throw new Error(name + ' is not the size its directory gives');
      files[name] = unpacked[i];
    });
    return files;
  };
})();
