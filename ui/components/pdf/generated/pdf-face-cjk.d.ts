// A face of other scripts as base64 TrueType, written by scripts/subset-pdf-font.py at build time.
export declare const regular: string;
export declare const bold: string | undefined;
