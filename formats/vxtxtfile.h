// Reading a text file line by line through a fixed 32768-byte buffer; every importer reads its
// file with it.
#pragma once

#include <vector>

class VXTxtFile {
  public:
    static constexpr int BufSize = 32768;

    // Why the last ReadLine or CountLines gave no line although the file may hold more.
    enum class Fault {
        None,            // a line was delivered, or the end of the file was reached
        NoFile,          // no file is open
        BadBuffer,       // null buffer or a length below 1
        TooBigBuffer,    // blen of BufSize / 2 or more
        LineTooLong,     // the line does not fit into blen bytes (the line stays unread)
        BufferOverflow,  // a line longer than the buffer
        ReadError,       // the file could not be read to its end
    };

    // `delimiter` is the line end byte; callers pass 10 (line feed).
    explicit VXTxtFile(short delimiter);
    ~VXTxtFile();
    VXTxtFile(const VXTxtFile&) = delete;
    VXTxtFile& operator=(const VXTxtFile&) = delete;

    // 1, or 0 when a file is already open or the path is not a readable file.
    int Open(const char* path);
    void Close();
    // Number of lines ReadLine delivers: the delimiters of the whole file, plus a last line
    // without a delimiter after it. 0 without an open file. Leaves the read position alone.
    int CountLines();
    // The next line without its delimiter and without a carriage return before it. Result: its
    // length, or -1 at the end of the file or on a fault (see LastFault).
    int ReadLine(char* buf, int blen);
    Fault LastFault() const { return fault_; }

  private:
    void Fill(int want);  // reads until `want` more bytes are held or the file ends
    int Fail(Fault fault, char* buf, int blen);

    int hFile = -1;
    std::vector<char> buffer_;
    int readPosition_ = 0;
    int held_ = 0;
    char delimiter_;
    int lineCount_ = -1;
    bool atEnd_ = false;  // every byte of the file has been read into the buffer
    bool readFailed_ = false;
    Fault fault_ = Fault::None;
};
