"""The resources of a PE file (a Windows program), read without Windows: what the build checks
find in the programs it made."""
import struct


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address 0x%x is in no section" % rva)

    def entries(self, directory):
        """(id, or None for a named entry; offset; is a directory) of a resource directory."""
        base = self.offset(self.rsrc_rva)
        named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
            yield (None if name & 0x80000000 else name), target & 0x7FFFFFFF, bool(target & 0x80000000)

    def resources(self, type_id):
        """{name id: bytes} of the resources of one type, the first language of each."""
        if self.rsrc_rva == 0:
            return {}
        base = self.offset(self.rsrc_rva)
        found = {}
        for type_entry, type_dir, is_dir in self.entries(0):
            if type_entry != type_id or not is_dir:
                continue
            for name, name_dir, name_is_dir in self.entries(type_dir):
                if not name_is_dir:
                    continue
                for _, leaf, leaf_is_dir in self.entries(name_dir):
                    if not leaf_is_dir:
                        rva, size = struct.unpack_from("<II", self.data, base + leaf)
                        found[name] = self.data[self.offset(rva):self.offset(rva) + size]
                        break
        return found
