/* crc32, compress and uncompress without compress2; each leaves a mark of
   its own, so a test sees which export was called. */
unsigned long crc32(unsigned long crc, const unsigned char* buf, unsigned int len)
{
    (void)buf;
    return crc + 0x1000u + len;
}

int compress(
    unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen)
{
    (void)source;
    if (*destLen < 1)
        return -5;
    dest[0] = 'c';
    *destLen = 1;
    return sourceLen > 0 ? 0 : -2;
}

int uncompress(
    unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen)
{
    (void)source;
    (void)sourceLen;
    if (*destLen < 1)
        return -5;
    dest[0] = 'u';
    *destLen = 1;
    return 0;
}
