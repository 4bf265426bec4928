// Relocations an ARM64 assembler writes, for the test of relocation type names
// (tests/coff/constant_names_test.cpp, which assembles it with llvm-mc for ARM64 and ARM64EC).
    .text
    .globl f
f:
    adrp x0, var                        // PAGEBASE_REL21
    add x0, x0, :lo12:var               // PAGEOFFSET_12A
    ldr x1, [x0, :lo12:var]             // PAGEOFFSET_12L
    adr x2, var                         // REL21
    bl g                                // BRANCH26
    b.eq g                              // BRANCH19
    tbz x0, #1, g                       // BRANCH14
    add x3, x3, :secrel_lo12:var        // SECREL_LOW12A
    add x3, x3, :secrel_hi12:var        // SECREL_HIGH12A
    ldr x4, [x3, :secrel_lo12:var]      // SECREL_LOW12L
    ret
    .data
var:
    .word g                             // ADDR32
    .xword g                            // ADDR64
    .rva g                              // ADDR32NB
    .secrel32 var                       // SECREL
    .secidx var                         // SECTION
