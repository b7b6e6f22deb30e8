/* Loads and has compress2, but no crc32: not a zlib the binding takes. */
int compress2(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
    unsigned long sourceLen, int level)
{
    (void)dest;
    (void)destLen;
    (void)source;
    (void)sourceLen;
    (void)level;
    return -1;
}
